#pragma once
// Shared by the localisation tests: a text label that records what it is given, and a fixture
// that starts every test from a fresh localisation state (the table and language are process-wide).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ITextTarget.h"
#include "game/ui/LocalizationManager.h"

namespace localization_test {

// Registered as "TestTextLabel" for scene data.
class TestTextLabel : public engine::Component, public game::ITextTarget {
public:
    std::string text;
    int setCount = 0;

    void SetText(const std::string& value) override {
        text = value;
        ++setCount;
    }
    static void Fields(engine::FieldVisitor& v, TestTextLabel& self) { v("text", self.text); }
};

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        game::LocalizationManager::Reset();
        game::LocalizationManager::OnLocalizationChanged.Clear();
    }
    // What a new process starts from.
    static void Fresh() {
        game::LocalizationManager::Reset();
        game::LocalizationManager::OnLocalizationChanged.Clear();
    }
    static game::LocalizationManager::Table SmallTable() {
        return {{"hello", {"Hello", "Привет"}}, {"level", {"Level", "Уровень"}}, {"only_en", {"English only"}}};
    }
};

}  // namespace localization_test
