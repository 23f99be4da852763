#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// One scratch folder per process for the files a target hands to the code under test, in memory
// where the system offers it, so that a fuzzer runs at file-system speed. Makes the Qt application
// object the image plug-ins need when the process has none (a libFuzzer program).
class FuzzScratch
{
public:
    static FuzzScratch &instance();

    // The scratch folder's "Game Sets" folder, created on first use.
    QString gameSets() const;
    QString path(const QString &relative) const;
    // Replaces the file (relative to the scratch folder) with the bytes; returns its path.
    QString write(const QString &relative, const std::uint8_t *data, std::size_t size) const;

private:
    FuzzScratch();

    QTemporaryDir m_dir;
};
