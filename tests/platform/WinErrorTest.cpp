// Translating the system's failures into Windows codes: known errnos get their twin,
// the others are kept and shown as the general failure.
#include "failures/Echecs.h"
#include "platform/WinError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// Each errno with a Windows counterpart must translate to exactly that code, which is not one of
// the program's own codes, so no errno can be recovered from it.
TEST(WinError, ErrnosWithATwinGiveIt)
{
    static const struct {
        int posix;
        WinError code;
    } cases[] = {
        {0, err::Success},           {ENOENT, err::FileNotFound},     {ENOTDIR, err::PathNotFound},
        {EACCES, err::AccessDenied}, {EEXIST, err::AlreadyExists},    {ENOSPC, err::DiskFull},
        {EROFS, err::WriteProtect},  {EMFILE, err::TooManyOpenFiles}, {ENOMEDIUM, err::NotReady},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinErrorFromErrno(c.posix), c.code) << c.posix;
        EXPECT_FALSE(failures::IsOwnCode(WinErrorFromErrno(c.posix))) << c.posix;
        EXPECT_EQ(PosixErrnoOf(WinErrorFromErrno(c.posix)), 0) << c.posix;
    }
}

// An errno without a counterpart becomes one of the program's own codes that carries the errno
// back out, yet it is reported as GenFailure, shown as 31 and given the general message.
TEST(WinError, AnErrnoWithoutATwinIsKeptAndShownAsTheGeneralFailure)
{
    for (int posix : {EIO, EPROTO, ELOOP, EOVERFLOW}) {
        const WinError code = WinErrorFromErrno(posix);
        EXPECT_TRUE(failures::IsOwnCode(code)) << posix;
        EXPECT_EQ(PosixErrnoOf(code), posix) << posix;
        // Comparing with a second errno shows that distinct failures stay distinct; EIO is paired
        // with EPROTO because a code cannot be compared with itself.
        EXPECT_NE(code, WinErrorFromErrno(EIO == posix ? EPROTO : EIO)) << posix;
        EXPECT_EQ(failures::AsWindowsReports(code), err::GenFailure) << posix;
        EXPECT_EQ(failures::ShownNumber(code), 31) << posix;
        EXPECT_EQ(failures::MessageDossier(code), "Erreur E/S 31") << posix;
        EXPECT_EQ(failures::EchecDossier(code).Code(), code) << posix;
    }
}

} // namespace
