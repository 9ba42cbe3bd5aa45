#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "document/quentorix_doc.h"
#include "framework/services.h"
#include "platform/qt/settings_profile.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/qt_test_app.h"
#include "ui/main_frame.h"
#include "ui/quentorix_app.h"

// Message boxes that record their texts and answer at once.
class RecordingMessageBoxes final : public fw::MessageBoxes {
  public:
    int Show(const std::string& text, unsigned) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

// The whole desktop program on the offscreen platform, with the settings cleared before and after
// each test and a temporary folder for its files.
class DesktopAppTest : public ::testing::Test {
  protected:
    // Which of the program's dialogs the test answers itself; the others are the real ones,
    // for a test that answers them through a modal runner.
    enum class Fakes { BoxesAndFileDialogs, Boxes, None };

    void SetUp() override {
        TestApp();
        qtp::AppSettings().clear();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override {
        app.reset();
        qtp::AppSettings().clear();
    }

    // Starts the program afresh and waits for its window.
    bool Start(const QStringList& arguments = {}, Fakes fakes = Fakes::BoxesAndFileDialogs) {
        app.reset();
        app = std::make_unique<CQuentorixApp>();
        if (fakes != Fakes::None) {
            app->SetServiceOverrides(fw::Services{nullptr, &boxes, nullptr, nullptr});
        }
        if (fakes == Fakes::BoxesAndFileDialogs) {
            app->SetFileDialogs(&dialogs);
        }
        if (!app->InitInstance(arguments)) {
            return false;
        }
        frame = app->GetMainFrame();
        doc = app->GetDocument();
        return QTest::qWaitForWindowExposed(frame);
    }

    QTemporaryDir files;
    RecordingMessageBoxes boxes;
    FakeFileDialogs dialogs;
    std::unique_ptr<CQuentorixApp> app;
    CMainFrame* frame = nullptr;
    doc::CQuentorixDoc* doc = nullptr;
};
