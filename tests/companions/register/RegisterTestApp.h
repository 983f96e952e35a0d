#pragma once
// The Qt Widgets application object register's dialogs need, made by the first test that asks
// and gone before the process's static objects are destroyed.

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class RegisterAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { app.reset(); }

    std::unique_ptr<QApplication> app;
};

inline RegisterAppEnvironment *const gRegisterAppEnvironment =
    static_cast<RegisterAppEnvironment *>(
        ::testing::AddGlobalTestEnvironment(new RegisterAppEnvironment));

inline void EnsureWidgetsApp() {
    static int argc = 1;
    static char name[] = "register-test";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        gRegisterAppEnvironment->app = std::make_unique<QApplication>(argc, argv);
    }
}

} // namespace testsupport
