#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "ui/catalogue/catalogue_files.h"

// Answers File > Open and File > Save As as told, and records what they offered. Without an
// answer both are cancelled, so that no test ever waits on a modal dialog.
class FakeFileDialogs final : public CatalogueFileDialogs {
  public:
    QString GetOpenFileName(QWidget*, const QString& folder) override {
        openFolders.push_back(folder);
        return std::exchange(openAnswer, QString());
    }
    std::optional<SaveChoice> GetSaveFileName(QWidget*, const QString& suggested,
                                              doc::CatalogueFileKind kind) override {
        saveOffers.push_back({suggested, kind});
        return std::exchange(saveAnswer, std::nullopt);
    }

    QString openAnswer;                    // the next Open's answer
    std::optional<SaveChoice> saveAnswer;  // the next Save As's answer
    std::vector<QString> openFolders;
    std::vector<SaveChoice> saveOffers;
};
