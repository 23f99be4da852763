#pragma once

#include "FakeClock.h"
#include "FakeFileDialog.h"
#include "FakeFolders.h"
#include "FakeMessages.h"
#include "FakeMicrophone.h"
#include "FakePrinterDialog.h"
#include "FakeSpeech.h"
#include "FakeUrlOpener.h"
#include "FakeVoicePlayer.h"
#include "platform/Services.h"

#include <QTemporaryDir>

// Every service as a double, with a fresh temporary preferences folder per instance and
// the built-in pictures taken from the source tree.
class TestPlatform
{
public:
    TestPlatform();

    Services &services() { return m_services; }
    QString root() const { return m_dir.path(); }
    // "Marvelo" inside the temporary preferences folder.
    QString dataFolder() const;
    QString gameSetsFolder() const;
    QString preferencesFile() const;

    FakeFolders folders;
    FakeMessages messages;
    FakeFileDialog fileDialog;
    FakePrinterDialog printerDialog;
    FakeSpeech speech;
    FakeUrlOpener urls;
    FakeClock clock;
    FakeMicrophone microphone;
    FakeVoicePlayer voicePlayer;

private:
    QTemporaryDir m_dir;
    Services m_services;
};
