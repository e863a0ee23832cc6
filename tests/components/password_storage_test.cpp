// The stored password through the real per-user protection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "platform/Secret.h"
#include "platform/base/Files.h"
#include "support/TempFolder.h"

namespace S = engine::Settings;

namespace {

class PasswordStorage : public ::testing::Test {
 protected:
  // Each test gets its own configuration home and data folder, and the real protection functions
  // in place of whatever engine::Ops held.
  void SetUp() override {
    saved_ = engine::Ops;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. An unset
    // variable becomes an empty string, which TearDown turns back into unset.
    oldConfig_ = old ? old : "";
    setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    engine::DataFolder = folder_.path();
    engine::Ops.ProtectSecret = platform::ProtectSecret;
    engine::Ops.UnprotectSecret = platform::UnprotectSecret;
  }
  void TearDown() override {
    engine::Ops = saved_;
    if (oldConfig_.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    }
  }
  TempFolder folder_;
  engine::EngineOps saved_;
  std::string oldConfig_;
};

}  // namespace

TEST_F(PasswordStorage, SavedPasswordLeavesNoTraceAndComesBack) {
  engine::LoadSettings();
  S::Net::Login = "Marie";
  S::Net::Pass = "s3cr3t!";
  // SaveSettings returns a true value on failure.
  ASSERT_FALSE(engine::SaveSettings());
  const std::string text = platform::ReadWholeFile(engine::SettingsPath()).value();
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
  EXPECT_NE(text.find("Pass=P1:"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat(platform::SecretKeyPath().c_str(), &st), 0);
  // The mask keeps the permission bits only: the key file must be readable and writable by its
  // owner and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Cleared so that the password checked below can only come from the file.
  S::Net::Pass.clear();
  engine::LoadSettings();
  EXPECT_EQ(S::Net::Pass, "s3cr3t!");
}

TEST_F(PasswordStorage, ForeignOrDamagedValuesOpenToNothing) {
  const std::string sealed = platform::ProtectSecret("s3cr3t!").value();
  EXPECT_NE(platform::ProtectSecret("s3cr3t!").value(), sealed);  // a new nonce each time
  EXPECT_EQ(platform::UnprotectSecret(sealed), "s3cr3t!");
  std::string tampered = sealed;
  // Index 10 lies past the three characters of "P1:". Swapping in A or B always changes the
  // character yet keeps it a base64 letter, so the altered content itself must be refused.
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(platform::UnprotectSecret(tampered));
  EXPECT_FALSE(platform::UnprotectSecret("P1:not base64!"));
  EXPECT_FALSE(platform::UnprotectSecret("P1:"));
  EXPECT_FALSE(platform::UnprotectSecret("plain"));

  // Another user's key (a new key file) cannot open it.
  std::filesystem::remove(platform::SecretKeyPath());
  // Protecting another value creates a new key file, so `sealed` now belongs to a key that is
  // gone.
  ASSERT_TRUE(platform::ProtectSecret("other"));
  EXPECT_FALSE(platform::UnprotectSecret(sealed));
}
