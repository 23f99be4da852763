#pragma once

#include "FakeClock.h"
#include "FakeFileDialog.h"
#include "FakeFolders.h"
#include "FakeMessages.h"
#include "FakeMicrophone.h"
#include "FakePrinterDialog.h"
#include "FakeSpeech.h"
#include "FakeTimers.h"
#include "FakeUrlOpener.h"
#include "FakeVoicePlayer.h"
#include "platform/QtHttpClient.h"
#include "platform/Services.h"

#include <QTemporaryDir>

// Every service as a double, with a fresh temporary preferences folder per instance and
// the built-in pictures taken from the source tree. The HTTP client is the real one, since the
// tests that use it talk to servers of their own on 127.0.0.1; its time limits run on
// timers that only move when the test advances them.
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
    FakeTimers timers;
    QtHttpClient http{timers};
    FakeMicrophone microphone;
    FakeVoicePlayer voicePlayer;

private:
    QTemporaryDir m_dir;
    Services m_services;
};
