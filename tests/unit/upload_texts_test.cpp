/*
 * Tests the text helpers for uploads: name rules for configuration files and for names that can go
 * into a request, the refusal built from them, the last part of a path, and count messages. All
 * wording comes from a MessageCatalogue through a CatalogueLookup, so loading a language changes
 * it.
 */
#include "deviceops/upload_texts.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(UploadTexts, ConfigurationFileNamesNeedConfigFile) {
    EXPECT_TRUE(IsConfigFileName("config_file_cam1"));
    EXPECT_TRUE(IsConfigFileName("my_config_file.bin"));
    EXPECT_FALSE(IsConfigFileName("settings.bin"));
    // "config_file" may appear anywhere in the name but must match in case.
    EXPECT_FALSE(IsConfigFileName("Config_File"));
    EXPECT_FALSE(IsConfigFileName(""));
}

TEST(UploadTexts, NamesThatWouldBreakTheRequestAreNotSendable) {
    EXPECT_TRUE(IsSendableFileName("main_2015.bin"));
    EXPECT_TRUE(IsSendableFileName("fw image.bin"));
    // Line breaks, a double quote, an embedded NUL and an empty name are refused; a space is
    // allowed.
    EXPECT_FALSE(IsSendableFileName("a\r\nHost: evil"));
    EXPECT_FALSE(IsSendableFileName("a\"b"));
    EXPECT_FALSE(IsSendableFileName(std::string_view("a\0b", 3)));
    EXPECT_FALSE(IsSendableFileName(""));
}

TEST(UploadTexts, ARefusedFileNameSaysWhatIsWrong) {
    const MessageCatalogue catalogue;
    const CatalogueLookup texts = LookupIn(catalogue);
    const std::string ruleBroken =
        "File Error.\nThe name of a configuration file must contain \"config_file\".";
    struct Case {
        const char* name;
        UploadKind kind;
        std::string refusal;
    };
    const Case cases[] = {
        {"site_config_file.cfg", UploadKind::Configuration, ""},
        {"settings.bin", UploadKind::Configuration, ruleBroken},
        {"settings.bin", UploadKind::Firmware, ""},
        {"config\"file", UploadKind::Configuration, "File Error."},
        {"fw\"1.bin", UploadKind::Firmware, "File Error."},
    };
    // The kind picks the rules. A configuration name without "config_file" gets the rule sentence
    // after "File Error.". A name with a quote gets only "File Error." for either kind, even
    // config"file, which also lacks "config_file", so the sendable check decides first.
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameRefusal(c.name, c.kind, texts), c.refusal) << c.name;
    }

    // Filling a catalogue from the built-in French data gives the same refusal in French,
    // guillemets included.
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue french;
    french.fill(languages, "French");
    EXPECT_EQ(FileNameRefusal("settings.bin", UploadKind::Configuration, LookupIn(french)),
              "Erreur de fichier.\nLe nom d'un fichier de configuration doit contenir « config_file ».");
}

TEST(UploadTexts, FileNameWithoutFolders) {
    EXPECT_EQ(FileNameOf("/home/op/fw/main_2015.bin"), "main_2015.bin");
    EXPECT_EQ(FileNameOf("C:\\fw\\uImage"), "uImage");
    EXPECT_EQ(FileNameOf("plain"), "plain");
    // Both slash and backslash separate folders, and a path that ends in a separator gives an
    // empty name.
    EXPECT_EQ(FileNameOf("dir/"), "");
}

TEST(UploadTexts, CountTextsComeFromTheCatalogue) {
    const MessageCatalogue catalogue;
    const CatalogueLookup texts = LookupIn(catalogue);
    // The count is placed into catalogue text, and a default catalogue gives the English wording.
    EXPECT_EQ(CamerasSelectedText(3, texts), "3 Cameras selected.");
    EXPECT_EQ(
        SeveralDevicesQuestion(12, texts),
        "12 Cameras are about to be upgraded. Please make sure all of the selected units are of the same "
        "project before continuing with the upgrade process.");
    EXPECT_EQ(
        texts(upload_text::kRebootNotice),
        "Camera(s) will require 5~10 mins to reboot if upgrade process has been completed successfully. Do "
        "not unplug the power during the process, it may cause damage.");
    EXPECT_EQ(texts(upload_text::kAvailable), "Available");
    EXPECT_EQ(texts(upload_text::kUploadFinished), "Upload finished!");
    EXPECT_EQ(texts(upload_text::kFileError), "File Error.");
}

}  // namespace
}  // namespace nodequest
