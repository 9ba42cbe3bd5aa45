#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/services.h"

// A clipboard that keeps what it was given, and can be made to refuse like a clipboard that
// another program holds open. Installed for the lifetime of the object.
class TestClipboard final : public fw::Clipboard {
  public:
    TestClipboard() : m_previous(fw::SetServices(fw::Services{this, nullptr, nullptr, nullptr})) {}
    ~TestClipboard() override { fw::SetServices(m_previous); }
    TestClipboard(const TestClipboard&) = delete;
    TestClipboard& operator=(const TestClipboard&) = delete;

    bool SetData(fw::ClipboardFormat given, const std::uint8_t* data, std::size_t size) override {
        ++calls;
        if (fail) {
            return false;
        }
        format = given;
        bytes.assign(data, data + size);
        text.clear();
        return true;
    }
    bool SetDataWithText(fw::ClipboardFormat given, const std::uint8_t* data, std::size_t size,
                         const std::string& givenText) override {
        if (!SetData(given, data, size)) {
            return false;
        }
        text = givenText;
        return true;
    }

    bool fail = false;
    int calls = 0;
    fw::ClipboardFormat format{};
    std::vector<std::uint8_t> bytes;
    std::string text;  // the plain text offered beside the bytes, Windows-1252

  private:
    fw::Services m_previous;
};
