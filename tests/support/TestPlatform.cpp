/*
 * Wires the doubles into one Services bundle and puts the preferences and printed PDFs inside the
 * temporary folder of this instance. The data paths below all derive from folders.preferences.
 */
#include "TestPlatform.h"

TestPlatform::TestPlatform()
    : m_services{folders, messages, fileDialog, printerDialog, speech, urls, clock, http, microphone, voicePlayer}
{
    folders.preferences = m_dir.path() + QStringLiteral("/preferences");
    folders.resources = {QStringLiteral(MARVELO_TEST_RESOURCES)};
    printerDialog.pdfPath = m_dir.path() + QStringLiteral("/printed.pdf");
}

QString TestPlatform::dataFolder() const
{
    return folders.preferences + QStringLiteral("/Marvelo");
}

QString TestPlatform::gameSetsFolder() const
{
    return dataFolder() + QStringLiteral("/Game Sets");
}

QString TestPlatform::preferencesFile() const
{
    return dataFolder() + QStringLiteral("/marvelo.txt");
}
