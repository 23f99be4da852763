#pragma once

class Clock;
class FileDialog;
class Folders;
class HttpClient;
class Messages;
class Microphone;
class PrinterDialog;
class Speech;
class UrlOpener;
class VoicePlayer;

// The operating-system services the program uses, handed to every window that needs one.
// The program builds the Qt implementations; tests hand in doubles.
struct Services
{
    Folders &folders;
    Messages &messages;
    FileDialog &fileDialog;
    PrinterDialog &printerDialog;
    Speech &speech;
    UrlOpener &urls;
    Clock &clock;
    // One request at a time, for the update check.
    HttpClient &http;
    // Recorded names: taken from the desktop's default input, played on its default output.
    Microphone &microphone;
    VoicePlayer &voicePlayer;
};
