#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Amf3Writer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/RecordFiles.h"

// A fresh application-storage folder, a virtual clock and a data store at its start values.
class ProfileStorage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadcode-appdata-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        platform::StorageRoots roots(_root, _root + "/installed");
        ASSERT_TRUE(roots.create().ok());
        platform::setStorageRoots(roots);
        appdata::AppData::reset();
    }

    void TearDown() override {
        platform::AtomicFile::setFaultHook({});
        appdata::AppData::reset();
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    std::string storagePath(const std::string& relative) const { return _root + "/storage/" + relative; }
    bool exists(const std::string& relative) const {
        return platform::FileSystem::exists(storagePath(relative));
    }

    platform::Value record(const std::string& relative) const {
        platform::Result<platform::Value> read = appdata::RecordFiles::read(relative);
        EXPECT_TRUE(read.ok()) << relative << ": " << (read ? "" : read.error().describe());
        return read ? *read : platform::Value();
    }

    void writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(platform::FileSystem::writeBytes(storagePath(relative), bytes).ok());
    }

    void writeRecord(const std::string& relative, const platform::Value& value) const {
        ASSERT_TRUE(appdata::RecordFiles::write(relative, value).ok());
    }

    std::vector<std::string> filesIn(const std::string& relative) const {
        platform::Result<std::vector<std::string>> names = platform::FileSystem::list(storagePath(relative));
        return names ? *names : std::vector<std::string>();
    }

    // What the shell does at every start: profile 1 while it is listed, else the first profile
    // listed, made first when there is none.
    void startUp() {
        if (appdata::AppData::getUserList().size() == 0) {
            EXPECT_TRUE(appdata::AppData::createUser("hello", "").ok());
        }
        int id = appdata::AppData::getUserList().at(0).get("id").asInt();
        for (const platform::Value& user : appdata::AppData::getUserList().elements()) {
            if (user.get("id").asInt() == 1) {
                id = 1;
            }
        }
        EXPECT_TRUE(appdata::AppData::setCurrentUserData(id).ok());
    }

    // A later start of the application in the same storage folder.
    void restart() {
        appdata::AppData::reset();
        startUp();
    }

    std::shared_ptr<appdata::CurrentUserData> profile() const { return appdata::AppData::currentUserData(); }

    // Fails the nth record write from now (counted from 1) with errno err; 0 stops failing.
    void failNthWrite(int nth, int err = ENOSPC) {
        auto count = std::make_shared<int>(0);
        platform::AtomicFile::setFaultHook([count, nth, err](platform::AtomicFile::Step step) {
            if (step == platform::AtomicFile::Step::CreateTemp) {
                ++*count;
            }
            return *count == nth && step == platform::AtomicFile::Step::Write ? err : 0;
        });
    }

    platform::testing::Headless _headless;
    std::string _root;
};

// One question of an answer record.
struct Answer {
    std::string id;
    std::string themecode;
    std::optional<bool> right = true;
    std::optional<bool> earlyAnswer = false;
    std::optional<bool> earlyLeave = std::nullopt;
};

inline platform::Value answerRecord(const std::vector<Answer>& answers) {
    platform::Value record = platform::Value::object();
    int number = 1;
    for (const Answer& answer : answers) {
        platform::Value entry = platform::Value::object();
        entry.set("idDiapoInterne", answer.id);
        entry.set("themecode", answer.themecode);
        entry.set("brps", "A");
        entry.set("reponseUtilisateur", answer.right.value_or(false) ? "A" : "B");
        entry.set("reponseUtilisateurBool",
                  platform::Value::array(
                      {answer.right.value_or(false), !answer.right.value_or(false), false, false}));
        if (answer.right) {
            entry.set("reponseCorrecte", *answer.right);
        }
        if (answer.earlyAnswer) {
            entry.set("badEcouteQ", *answer.earlyAnswer);
        }
        if (answer.earlyLeave) {
            entry.set("badEcouteR", *answer.earlyLeave);
        }
        record.set(std::to_string(number++), std::move(entry));
    }
    return record;
}

// A run of n questions, of which the first `faults` are wrong; ids are prefix + number.
inline platform::Value runOf(int n, int faults, const std::string& themecode = "L",
                             const std::string& prefix = "q") {
    std::vector<Answer> answers;
    for (int i = 1; i <= n; ++i) {
        answers.push_back({prefix + std::to_string(i), themecode, i > faults});
    }
    return answerRecord(answers);
}
