#pragma once
// SingleInstance: one running copy of the game per user. The first copy holds an advisory lock
// (flock) on a file in the user's runtime folder for as long as it runs and listens on a local
// socket beside it; a later copy finds the lock taken, tells the first through the socket to
// bring its window forward, and ends. The lock goes with the process that held it, however it
// ended, so a copy that crashed never blocks the next start.
//
// The folder is $XDG_RUNTIME_DIR, else a private folder of the user's own in the temporary
// folder; when that folder is not the user's alone (another user made it first) no lock is
// taken and every start counts as the first. Tests give their own folder.

#include <QLocalServer>
#include <QObject>

#include <functional>
#include <string>

namespace platform::qt {

class SingleInstance : public QObject {
public:
    // `name` names the lock and the socket; `folder` empty: the user's runtime folder.
    explicit SingleInstance(const std::string &name, const std::string &folder = {});
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this is the first copy (it now holds the lock and listens); false when another
    // copy holds it, which has then been asked to come forward. A folder that cannot be used
    // counts as first: a lock we cannot take must not keep the game from starting.
    bool Claim();
    // Called on the first copy each time a later copy asks it to come forward.
    void SetRaiseHandler(std::function<void()> handler) { onRaise_ = std::move(handler); }

    // The folder the lock and socket live in.
    const std::string &GetFolder() const { return folder_; }

private:
    void AskFirstToRaise();
    void OnConnection();

    std::string name_;
    std::string folder_;
    int lockFd_ = -1;
    bool first_ = false;
    QLocalServer server_;
    std::function<void()> onRaise_;
};

} // namespace platform::qt
