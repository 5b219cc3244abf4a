// Who connected to a local socket: this user, another user, or something that is not
// a socket at all.
#include "platform/SocketPeer.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::TempDir;

namespace {

// The two ends of a socketpair both belong to this process, so the peer seen from either end is
// this user, and so is the server side.
TEST(SocketPeer, SameUserAtTheOtherEnd)
{
    int bouts[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, bouts), 0);
    EXPECT_TRUE(PeerIsCurrentUser(bouts[0]));
    EXPECT_TRUE(PeerIsCurrentUser(bouts[1]));
    EXPECT_TRUE(ServerIsCurrentUser(bouts[0]));
    ::close(bouts[0]);
    ::close(bouts[1]);
}

// A pipe end is a descriptor but not a socket, and -1 is no descriptor at all; each check must
// answer false for both.
TEST(SocketPeer, NotASocketSaysNo)
{
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    EXPECT_FALSE(PeerIsCurrentUser(tube[0]));
    ::close(tube[0]);
    ::close(tube[1]);
    EXPECT_FALSE(PeerIsCurrentUser(-1));
    EXPECT_FALSE(ServerIsCurrentUser(-1));
}

// The test listens as root while a forked child drops to another user and connects, so the
// accepted descriptor's peer is not the current user.
TEST(SocketPeer, AnotherUserSaysNo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "connecting as another user takes root";
    // The folder and then the socket file are opened to everyone so that the child, once it is no
    // longer root, can reach the path and connect.
    TempDir dossier;
    ::chmod(dossier.Path().c_str(), 0777);
    const std::string chemin = (dossier.Path() / "s").string();
    const int ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(ecoute, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // sun_path must hold the path plus its terminating zero; adresse was zero-initialized, so
    // copying only the characters leaves the terminator in place.
    ASSERT_LT(chemin.size(), sizeof adresse.sun_path);
    chemin.copy(adresse.sun_path, chemin.size());
    ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ::chmod(chemin.c_str(), 0777);
    ASSERT_EQ(::listen(ecoute, 1), 0);

    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // "nobody" connects, then waits for the parent to have looked.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // Exit codes 2 and 3 show in the parent's failure message whether dropping to the other
        // user or connecting failed.
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0)
            ::_exit(3);
        char octet;
        // This read blocks until the parent closes the accepted end, which keeps the connection
        // open while the parent checks it.
        [[maybe_unused]] const auto lu = ::read(s, &octet, 1);
        ::_exit(0);
    }
    const int client = ::accept(ecoute, nullptr, nullptr);
    ASSERT_GE(client, 0);
    EXPECT_FALSE(PeerIsCurrentUser(client));
    ::close(client);
    ::close(ecoute);
    // A nonzero exit status means the other user's side never did its part, so the EXPECT_FALSE
    // above would not have tested another user.
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "the other user's end failed: " << etat;
}

// The roles are reversed here: the child listens as another user and the test connects as root, so
// the server is not the current user.
TEST(SocketPeer, AnotherUsersListenerSaysNo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "listening as another user takes root";
    TempDir dossier;
    ::chmod(dossier.Path().c_str(), 0777);
    const std::string chemin = (dossier.Path() / "s").string();
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(chemin.size(), sizeof adresse.sun_path);
    chemin.copy(adresse.sun_path, chemin.size());
    // The pipe is a readiness signal, because the parent must not connect before the child has
    // bound and is listening.
    int pret[2];
    ASSERT_EQ(::pipe(pret), 0);

    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // "nobody" listens, says so, and waits for the parent's connection to end.
        ::close(pret[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (ecoute < 0 || ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
            ::listen(ecoute, 1) != 0)
            ::_exit(3);
        ::chmod(chemin.c_str(), 0777);
        if (::write(pret[1], "p", 1) != 1)
            ::_exit(4);
        const int client = ::accept(ecoute, nullptr, nullptr);
        char octet;
        [[maybe_unused]] const auto lu = ::read(client, &octet, 1);
        ::_exit(0);
    }
    ::close(pret[1]);
    char octet = 0;
    // This blocks until the child writes its byte; a return of 0 would mean the child exited
    // before it started listening.
    ASSERT_EQ(::read(pret[0], &octet, 1), 1);
    ::close(pret[0]);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_FALSE(ServerIsCurrentUser(s));
    ::close(s);
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "the other user's end failed: " << etat;
}

} // namespace
