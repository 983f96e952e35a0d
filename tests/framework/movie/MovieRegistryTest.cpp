#include "framework/movie/MovieRegistry.h"

#include "framework/movie/CMciAvi.h"
#include "platform/Exceptions.h"

#include "tests/framework/movie/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <typeinfo>

namespace {

using movietest::Clip;

class MovieRegistryTest : public movietest::MovieFixture {
protected:
    std::unique_ptr<CMciAvi> Open(XWindow *window) {
        return std::make_unique<CMciAvi>(Clip("raw8.avi"), window, XPoint{}, XSize{}, 0, nullptr,
                                         false);
    }
};

// Five windows take players; a sixth finds no slot. A device id is registered once per window.
TEST_F(MovieRegistryTest, FiveWindowsAndOneRegistrationPerDevice) {
    std::array<XWindow, 6> windows;
    std::array<std::unique_ptr<CMciAvi>, 6> players;
    for (size_t i = 0; i < windows.size(); ++i) {
        players[i] = Open(&windows[i]);
    }
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(FindMovie(&windows[i], players[i]->GetDeviceId()), players[i].get()) << i;
        EXPECT_EQ(GetRegisteredMovieCount(&windows[i]), 1) << i;
    }
    EXPECT_EQ(FindMovie(&windows[5], players[5]->GetDeviceId()), nullptr);
    EXPECT_EQ(RegisterMovie(players[5].get()), 0);
    // Already registered.
    EXPECT_EQ(RegisterMovie(players[0].get()), 0);
    // A second player in a window shares its slot.
    auto second = Open(&windows[0]);
    EXPECT_EQ(GetRegisteredMovieCount(&windows[0]), 2);
    // The low 16 bits name the device; 0 names none.
    EXPECT_EQ(FindMovie(&windows[0], 0x10000u | second->GetDeviceId()), second.get());
    EXPECT_EQ(FindMovie(&windows[0], 0x10000u), nullptr);
    // A closed player leaves; its window keeps the slot for the next one.
    players[1].reset();
    EXPECT_EQ(GetRegisteredMovieCount(&windows[1]), 0);
    EXPECT_EQ(RegisterMovie(players[5].get()), 0);
    auto again = Open(&windows[1]);
    EXPECT_EQ(FindMovie(&windows[1], again->GetDeviceId()), again.get());
}

TEST_F(MovieRegistryTest, DispatchRoutesNotificationsToTheirPlayer) {
    auto first = Open(&window_);
    auto second = Open(&window_);
    ASSERT_EQ(first->Play(), 0);
    ASSERT_EQ(second->Play(), 0);
    // An aborted play changes nothing; a successful end stops only its own player.
    EXPECT_EQ(
        DispatchMovieMessage(&window_, kMsgMciNotify, kMciNotifyAborted, second->GetDeviceId()),
        second.get());
    EXPECT_EQ(second->IsPlaying(), 1);
    EXPECT_EQ(
        DispatchMovieMessage(&window_, kMsgMciNotify, kMciNotifySuccessful, second->GetDeviceId()),
        second.get());
    EXPECT_EQ(second->IsPlaying(), 0);
    EXPECT_EQ(first->IsPlaying(), 1);
    EXPECT_EQ(DispatchMovieMessage(&window_, kMsgMciNotify, kMciNotifySuccessful, 0x7777), nullptr);
    // Destroying the window closes every player in it.
    EXPECT_EQ(DispatchMovieMessage(&window_, kMsgDestroy, 0, 0), nullptr);
    EXPECT_EQ(first->GetDeviceId(), 0);
    EXPECT_EQ(second->GetDeviceId(), 0);
    EXPECT_EQ(GetRegisteredMovieCount(&window_), 0);
}

template <class E> void ExpectThrows(int32_t error, int32_t cause) {
    try {
        ThrowMciError(error);
        ADD_FAILURE() << error << " threw nothing";
    } catch (const E &e) {
        if constexpr (std::is_same_v<E, CFileException>) {
            EXPECT_EQ(e.m_cause, cause) << error;
        }
    } catch (const CException &e) {
        ADD_FAILURE() << error << " threw " << typeid(e).name();
    }
}

TEST(ThrowMciErrorTest, EachErrorThrowsItsException) {
    EXPECT_NO_THROW(ThrowMciError(0));
    ExpectThrows<CMemoryException>(264, 0);
    ExpectThrows<CFileException>(275, CFileException::fileNotFound);
    ExpectThrows<CNotSupportedException>(274, 0);
    ExpectThrows<CNotSupportedException>(306, 0);
    ExpectThrows<CFileException>(263, CFileException::hardIO);
    ExpectThrows<CFileException>(-1, CFileException::hardIO);
}

} // namespace
