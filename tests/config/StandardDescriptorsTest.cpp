// A program started with standard input, output or error closed: the first
// things it opens must not take their numbers.
#include "FilePlatform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child with the given descriptors closed: 0 when afterwards all three
// lead to the null device and the next open gets a number above them.
int ChildWithClosed(const bool closed[3]) {
    struct stat null;
    if (::stat("/dev/null", &null) != 0)
        return 10;
    for (int fd = 0; fd <= 2; ++fd)
        if (closed[fd])
            ::close(fd);
    fileplatform::EnsureStandardDescriptors();
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return 20 + fd;
        if (closed[fd] && st.st_rdev != null.st_rdev)
            return 30 + fd;
    }
    const int next = ::open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 40;
}

} // namespace

TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDevice) {
    const bool cases[][3] = {
        {true, true, true}, {false, true, true}, {true, false, true}, {false, false, true}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(testing::Message() << closed[0] << closed[1] << closed[2]);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            ::_exit(ChildWithClosed(closed));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
