// Where locks live and how long a wait for one lasts: no other user can take, remove or spy on
// them, and a wait can be bounded or given up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/canonical_path.h"
#include "platform/named_lock.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A scratch folder with ZAB_LOCK_DIR and XDG_RUNTIME_DIR set for one test and put back after.
class LockFolders : public ::testing::Test {
protected:
    // Each test gets its own mkdtemp folder. ZAB_LOCK_DIR points at a "locks" folder inside it
    // that does not exist yet, so each test can create or shape it. XDG_RUNTIME_DIR is unset so
    // that only the forced folder is used. Both values are saved first so TearDown can put them
    // back.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zab-lock-folders-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        save("ZAB_LOCK_DIR", savedLocks_);
        save("XDG_RUNTIME_DIR", savedRuntime_);
        ::setenv("ZAB_LOCK_DIR", (dir_ / "locks").c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        restore("ZAB_LOCK_DIR", savedLocks_);
        restore("XDG_RUNTIME_DIR", savedRuntime_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // An unset variable leaves the optional empty, so restore unsets it rather than setting it to
    // an empty string.
    static void save(const char* name, std::optional<std::string>& into) {
        const char* value = std::getenv(name);
        if (value) into = value;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // lstat reports a symbolic link's own mode, not its target's. The mask keeps the permission,
    // setuid, setgid and sticky bits. If lstat fails, the zeroed stat gives 0.
    static mode_t modeOf(const fs::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    fs::path dir_;
    std::optional<std::string> savedLocks_, savedRuntime_;
};

// A folder is usable when it is sticky, or when neither group nor others may write to it. 01775
// passes despite group write because of the sticky bit. 0777, 0775 and 0757 are refused.
TEST_F(LockFolders, ASharedFolderMustBeStickyOrWritableByItsOwnerAlone) {
    const struct {
        mode_t mode;
        bool usable;
    } cases[] = {{01777, true}, {0755, true}, {0700, true}, {01775, true}, {0777, false}, {0775, false}, {0757, false}};
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "locks");
        // The folder is made 0700 and then chmod'ed, because mkdir's mode is reduced by the umask
        // and would not give the exact mode under test.
        ASSERT_EQ(::mkdir((dir_ / "locks").c_str(), 0700), 0);
        ASSERT_EQ(::chmod((dir_ / "locks").c_str(), c.mode), 0);
        platform::NamedLock lock;
        EXPECT_EQ(lock.open(L"Global\\/b.zab"), c.usable) << std::oct << c.mode;
        EXPECT_EQ(lock.problem().empty(), c.usable) << std::oct << c.mode;
        if (!c.usable) {
            EXPECT_NE(lock.problem().find((dir_ / "locks").string()), std::string::npos) << lock.problem();
            EXPECT_NE(lock.problem().find("sticky"), std::string::npos) << lock.problem();
            // Nothing is made in a folder that is refused.
            EXPECT_TRUE(fs::is_empty(dir_ / "locks"));
        }
    }
}

// The link leads to a sticky 01777 folder, which would be accepted on its own. It is refused as a
// link, and nothing is created in the target.
TEST_F(LockFolders, AFolderThatIsALinkOrAFileIsRefused) {
    fs::create_directory(dir_ / "real");
    ::chmod((dir_ / "real").c_str(), 01777);
    fs::create_directory_symlink(dir_ / "real", dir_ / "locks");
    platform::NamedLock lock;
    EXPECT_FALSE(lock.open(L"Global\\/b.zab"));
    EXPECT_NE(lock.problem().find("symbolic link"), std::string::npos) << lock.problem();
    EXPECT_TRUE(fs::is_empty(dir_ / "real"));
}

// The created folder gets exactly 01777, whatever the umask.
TEST_F(LockFolders, AMissingSharedFolderIsMadeStickyForEveryone) {
    platform::NamedLock lock;
    ASSERT_TRUE(lock.open(L"Global\\/b.zab")) << lock.problem();
    EXPECT_EQ(modeOf(dir_ / "locks"), 01777u);
}

// A user-scope lock goes into locks/user-<effective uid>, made 0700, with the file named by
// lockFileName of the plain name. The default-scope lock of the same name is a separate file, so
// both tryLock calls succeed.
TEST_F(LockFolders, TheUsersOwnLocksLiveInAFolderOnlyTheyCanEnter) {
    platform::NamedLock own;
    ASSERT_TRUE(own.open(L"AddressBookEditor-me", platform::LockScope::User)) << own.problem();
    const fs::path userFolder = dir_ / "locks" / ("user-" + std::to_string(::geteuid()));
    EXPECT_EQ(platform::userLockDirectory(), userFolder.string());
    EXPECT_EQ(modeOf(userFolder), 0700u);
    EXPECT_TRUE(fs::exists(userFolder / platform::lockFileName(L"AddressBookEditor-me")));
    // The same name in the shared folder is another lock: whoever holds that one holds nothing of ours.
    platform::NamedLock shared;
    ASSERT_TRUE(shared.open(L"AddressBookEditor-me"));
    ASSERT_TRUE(shared.tryLock());
    EXPECT_TRUE(own.tryLock());
}

// The folder is world-enterable (0777), so the open is refused. When run as root, the folder is
// then made 0700 but given to another uid, and the open must still fail.
TEST_F(LockFolders, AUserFolderOthersCanEnterIsRefused) {
    const fs::path userFolder = dir_ / "locks" / ("user-" + std::to_string(::geteuid()));
    fs::create_directories(userFolder);
    ::chmod((dir_ / "locks").c_str(), 01777);
    ::chmod(userFolder.c_str(), 0777);
    platform::NamedLock lock;
    EXPECT_FALSE(lock.open(L"AddressBookEditor-me", platform::LockScope::User));
    EXPECT_NE(lock.problem().find("not private"), std::string::npos) << lock.problem();

    // Another user's folder under our name is refused too.
    if (::geteuid() == 0) {
        ::chmod(userFolder.c_str(), 0700);
        ASSERT_EQ(::chown(userFolder.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(lock.open(L"AddressBookEditor-me", platform::LockScope::User));
    }
}

// Without ZAB_LOCK_DIR, user-scope lock files go straight into XDG_RUNTIME_DIR, with no user-
// subfolder. Once that folder is opened up to 0755, the same lock can no longer be opened.
TEST_F(LockFolders, XdgRuntimeDirHoldsTheUsersLocksWhenNoLockFolderIsForced) {
    ::unsetenv("ZAB_LOCK_DIR");
    const fs::path runtime = dir_ / "runtime";
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    platform::NamedLock lock;
    ASSERT_TRUE(lock.open(L"AddressBookEditor-me", platform::LockScope::User)) << lock.problem();
    EXPECT_TRUE(fs::exists(runtime / platform::lockFileName(L"AddressBookEditor-me")));
    ::chmod(runtime.c_str(), 0755);
    EXPECT_FALSE(lock.open(L"AddressBookEditor-me", platform::LockScope::User));
}

// lock takes a time limit and a callback that is asked whether to keep waiting. A 300ms limit with
// no callback times out after at least 300ms, but well before 3s. With no limit, the callback is
// given the time waited so far. Returning false on its third call cancels the wait, and by then at
// least 150ms have passed, so the calls are spaced out in time.
TEST_F(LockFolders, AWaitEndsAtItsLimitOrWhenGivenUp) {
    platform::NamedLock holder;
    ASSERT_TRUE(holder.open(L"Global\\/b.zab"));
    ASSERT_TRUE(holder.lock());
    platform::NamedLock waiter;
    ASSERT_TRUE(waiter.open(L"Global\\/b.zab"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.lock({300ms, {}}), platform::LockOutcome::TimedOut);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 3s);

    int asked = 0;
    std::chrono::milliseconds lastWaited{0};
    const auto giveUpThirdTime = [&](std::chrono::milliseconds soFar) {
        lastWaited = soFar;
        return ++asked < 3;
    };
    EXPECT_EQ(waiter.lock({std::nullopt, giveUpThirdTime}), platform::LockOutcome::Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_GE(lastWaited, 150ms);

    // Free, the lock is had at once, without asking.
    holder.unlock();
    asked = 0;
    // A free lock is acquired at once, even with a 0ms limit, and the callback is never called.
    EXPECT_EQ(waiter.lock({0ms, giveUpThirdTime}), platform::LockOutcome::Acquired);
    EXPECT_EQ(asked, 0);
}

TEST(CanonicalPath, EverySpellingOfOneFileIsOneName) {
    std::string pattern = (fs::temp_directory_path() / "zab-canonical-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The temporary root is resolved first, so expected paths contain no links even if the
    // temporary folder itself is reached through one.
    char* real = ::realpath(pattern.c_str(), nullptr);
    const fs::path root = real;
    std::free(real);
    fs::create_directories(root / "x" / "real" / "sub");
    fs::create_directory_symlink(root / "x" / "real" / "sub", root / "x" / "dl");
    { std::FILE* f = std::fopen((root / "x" / "real" / "b.zab").c_str(), "w"); std::fclose(f); }
    fs::create_symlink(root / "x" / "real" / "b.zab", root / "x" / "link.zab");
    fs::create_symlink("link.zab", root / "x" / "chain.zab");
    // The relative target is resolved against the link's own folder x. The result is
    // x/real/new.zab, which does not exist but is still returned.
    fs::create_symlink("real/new.zab", root / "x" / "dangling.zab");

    const std::string book = (root / "x" / "real" / "b.zab").string();
    const struct {
        fs::path spelling;
        std::string expected;
    } cases[] = {
        {root / "x" / "real" / "b.zab", book},
        {root / "x" / "link.zab", book},
        {root / "x" / "chain.zab", book},
        {root / "x" / "real" / "." / "sub" / ".." / "b.zab", book},
        // dl leads to real/sub, so dl/.. is real, not x.
        {root / "x" / "dl" / ".." / "b.zab", book},
        {root / "x" / "dangling.zab", (root / "x" / "real" / "new.zab").string()},
        {root / "x" / "real" / "missing.zab", (root / "x" / "real" / "missing.zab").string()},
    };
    for (const auto& c : cases) {
        platform::CanonicalPath found;
        ASSERT_TRUE(platform::canonicalPath(c.spelling.string(), found)) << c.spelling;
        EXPECT_EQ(found.full(), c.expected) << c.spelling;
    }
    // A file whose folder is missing cannot be resolved, and neither can a link that points to
    // itself.
    platform::CanonicalPath found;
    EXPECT_FALSE(platform::canonicalPath((root / "no-such-folder" / "b.zab").string(), found));
    fs::create_symlink("loop.zab", root / "x" / "loop.zab");
    EXPECT_FALSE(platform::canonicalPath((root / "x" / "loop.zab").string(), found));
    fs::remove_all(root);
}

}  // namespace
