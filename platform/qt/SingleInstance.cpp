#include "platform/qt/SingleInstance.h"

#include <QByteArray>
#include <QDir>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::qt {

namespace {

constexpr int kWriteWaitMs = 1000;
constexpr char kRaise[] = "raise\n";

std::string DefaultFolder() {
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return runtime;
    }
    const std::string folder =
        QDir::tempPath().toStdString() + "/harrowmere-" + std::to_string(getuid());
    ::mkdir(folder.c_str(), 0700);
    // Another user could have made it first: use it only when it is our own private folder.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const std::string &name, const std::string &folder)
    : name_(name), folder_(folder.empty() ? DefaultFolder() : folder) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, this, [this] { OnConnection(); });
}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

bool SingleInstance::Claim() {
    if (lockFd_ >= 0) {
        return first_;
    }
    const std::string lockPath = folder_ + "/" + name_ + ".lock";
    lockFd_ = folder_.empty()
                  ? -1
                  : ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        first_ = true;
        return true;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        first_ = false;
        AskFirstToRaise();
        return false;
    }
    first_ = true;
    // We hold the lock, so a socket left here belongs to a copy that is gone.
    const QString socket = QString::fromStdString(folder_ + "/" + name_ + ".socket");
    QLocalServer::removeServer(socket);
    server_.listen(socket);
    return true;
}

void SingleInstance::AskFirstToRaise() {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(folder_ + "/" + name_ + ".socket"));
    // The first copy may still be starting and not listen yet: then it comes up by itself.
    if (!socket.waitForConnected(kWriteWaitMs)) {
        return;
    }
    socket.write(kRaise);
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
}

void SingleInstance::OnConnection() {
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request is understood; anything else is read and dropped.
            const QByteArray bytes = socket->readAll();
            if (bytes.contains("raise") && onRaise_) {
                onRaise_();
            }
        });
    }
}

} // namespace platform::qt
