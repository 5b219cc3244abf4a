// The settings file: value rules, the seven uses, and files that are missing, odd or
// cannot be written.
#include "support/FaultyIo.h"
#include "support/TempDrives.h"
#include "workspace/ClesReglages.h"
#include "workspace/Echecs.h"
#include "workspace/FichierReglages.h"
#include "workspace/Reglages.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

using namespace workspace;
using testsupport::FaultyIo;
using testsupport::ReadAll;
using testsupport::TempDrives;
using testsupport::WriteAll;

namespace {

// LitEntier accepts an optional sign, leading spaces, decimal, and hex written with $, x or 0x,
// within 32 bits. Hex wraps, so $FFFFFFFF gives -1. Any trailing character, a trailing space, or a
// space before 0x makes it fail.
TEST(LitEntier, ReadsWholeNumbersAsSettingsValuesAreRead)
{
    static const struct {
        const char* texte;
        bool nombre;
        long valeur;
    } cas[] = {
        {"1", true, 1},
        {"0", true, 0},
        {"2", true, 2},
        {"-1", true, -1},
        {"+7", true, 7},
        {"   42", true, 42},
        {"$1F", true, 31},
        {"x10", true, 16},
        {"X0", true, 0},
        {"0x1", true, 1},
        {"0X1f", true, 31},
        {"-$1", true, -1},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483648L},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {"yes", false, 0},
        {"true", false, 0},
        {"0x", false, 0},
        {"x", false, 0},
        {"$", false, 0},
        {"-", false, 0},
        {"12abc", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
        {" 0x1", false, 0},
        {"$G", false, 0},
    };
    for (const auto& c : cas) {
        // v starts at a non-zero value, so a parse that returned true without storing anything
        // would be caught by the "0" case.
        long v = 12345;
        ASSERT_EQ(LitEntier(c.texte, v), c.nombre) << '"' << c.texte << '"';
        if (c.nombre) {
            EXPECT_EQ(v, c.valeur) << '"' << c.texte << '"';
        }
    }
}

// Each test gets its own TempDrives. Fichier and Contenu write and read the raw settings file,
// bypassing FichierReglages.
class ReglagesTest : public ::testing::Test {
protected:
    TempDrives drives;
    void Fichier(const std::string& contenu) { WriteAll(drives.SettingsFile(), contenu); }
    std::string Contenu() const { return ReadAll(drives.SettingsFile()); }
};

TEST_F(ReglagesTest, BooleansFollowTheValueRules)
{
    // ligne is written under [Execute] with CRLF; defaut is what LitBooleen returns when Compile
    // is missing.
    static const struct {
        const char* ligne; // the line under [Execute], or nullptr for none
        bool defaut;
        bool attendu;
    } cas[] = {
        {"Compile=1", false, true},    {"Compile=0", true, false},   {"Compile=yes", true, false},
        {"Compile=2", false, true},    {"Compile=0x1", false, true}, {"Compile=-1", false, true},
        {"Compile=$1", false, true},   {"Compile=", true, false},    {"Compile=\" 3\"", false, true},
        {"compile = 1 ", false, true}, {nullptr, true, true},        {nullptr, false, false},
        {"Copie=1", true, true}, // another key: Compile itself is missing
    };
    for (const auto& c : cas) {
        Fichier(std::string("[Execute]\r\n") + (c.ligne ? c.ligne : "") + "\r\n");
        FichierReglages reglages;
        EXPECT_EQ(reglages.LitBooleen("Execute", "Compile", c.defaut), c.attendu)
            << (c.ligne ? c.ligne : "(missing)") << " default " << c.defaut;
    }
}

TEST_F(ReglagesTest, BooleansAreWrittenAsOneAndZero)
{
    {
        FichierReglages reglages;
        reglages.EcritBooleen("Execute", "Compile", true);
        reglages.EcritBooleen("Execute", "Copie", false);
    }
    FichierReglages reglages;
    EXPECT_EQ(reglages.LitTexte("Execute", "Compile", "?"), "1");
    EXPECT_EQ(reglages.LitTexte("Execute", "Copie", "?"), "0");
}

TEST_F(ReglagesTest, StartUpReadsDefaultsFromMissingEmptyOrUnwritableFiles)
{
    static const struct {
        const char* nom;
        void (*prepare)(const TempDrives&);
    } cas[] = {
        {"missing file", [](const TempDrives&) {}},
        {"empty file", [](const TempDrives& d) { WriteAll(d.SettingsFile(), ""); }},
        {"other sections only", [](const TempDrives& d) { WriteAll(d.SettingsFile(), "[Autre]\r\nSource=X:\\\r\n"); }},
        {"settings name is a folder",
         [](const TempDrives& d) { std::filesystem::create_directories(d.SettingsFile()); }},
    };
    for (const auto& c : cas) {
        TempDrives d;
        c.prepare(d);
        EtatCourant etat;
        // The flags and the last file are set beforehand, so the test shows that ChargeEtat
        // overwrites them with defaults rather than leaving them.
        etat.FlagCompile = etat.FlagCopie = etat.FlagSurveille = true;
        etat.FichierDernier = "old";
        std::string comp = "old";
        ChargeEtat(etat, comp);
        // Paths default to "C:\\", the last file to empty, and every flag to false. This holds
        // also when the settings name is a folder that cannot be read.
        EXPECT_EQ(etat.CheminSource, "C:\\") << c.nom;
        EXPECT_EQ(etat.CheminDest, "C:\\") << c.nom;
        EXPECT_EQ(comp, "C:\\") << c.nom;
        EXPECT_EQ(etat.FichierDernier, "") << c.nom;
        EXPECT_FALSE(etat.FlagCompile) << c.nom;
        EXPECT_FALSE(etat.FlagCopie) << c.nom;
        EXPECT_FALSE(etat.FlagSurveille) << c.nom;
        EXPECT_EQ(LitDossierComp(), "C:\\") << c.nom;
    }
}

TEST_F(ReglagesTest, StartUpReadsAnOddFileAsTheProfileFunctionsDo)
{
    // Lines before any section are ignored. Section names match regardless of case. A repeated key
    // keeps its first value, so SOURCE=E:\\second is not read. LF-only lines are read like CRLF
    // ones.
    Fichier("garbage line\r\n"
            "Source=Z:\\outside\r\n"
            "[dossiers]\r\n"
            "  source =  \"D:\\Scn Src\"  \r\n"
            "SOURCE=E:\\second\r\n"
            "Destination=\r\n"
            "BGLComp=C:\\Program Files\\BGL\r\n"
            "[FICHIERS]\n"
            "Dernier=D:\\Scn Src\\Tour été.xml\n"
            "[Execute]\r\n"
            "Compile=yes\r\n"
            "Copie=-1\r\n");
    EtatCourant etat;
    std::string comp;
    ChargeEtat(etat, comp);
    EXPECT_EQ(etat.CheminSource, "D:\\Scn Src");
    EXPECT_EQ(etat.CheminDest, ""); // present and empty: not the default
    // The file writes BGLComp, yet it is read into comp; the key name is matched without regard to
    // case.
    EXPECT_EQ(comp, "C:\\Program Files\\BGL");
    EXPECT_EQ(etat.FichierDernier, "D:\\Scn Src\\Tour été.xml");
    // "yes" is not a number, so Compile is false; "-1" is non-zero, so Copie is true.
    EXPECT_FALSE(etat.FlagCompile);
    EXPECT_TRUE(etat.FlagCopie);
}

TEST_F(ReglagesTest, ClosingWritesSixKeysThatTheNextStartReadsBack)
{
    EtatCourant etat;
    etat.FichierDernier = "C:\\Scn\\Src\\Ma Tour.xml";
    etat.FlagCompile = true;
    etat.FlagCopie = false;
    etat.FlagSurveille = true;
    etat.CheminSource = "not written";
    // The destination and source come from the arguments, not from etat.CheminSource, which must
    // not appear in the file.
    EnregistreFermeture("D:\\Scn\\Dest", "C:\\Scn\\Src", etat);

    const std::string texte = Contenu();
    const char* ordre[] = {"Destination=D:\\Scn\\Dest",
                           "Source=C:\\Scn\\Src",
                           "Dernier=C:\\Scn\\Src\\Ma Tour.xml",
                           "Compile=1",
                           "Copie=0",
                           "Surveille=1"};
    // Each key must be found at or after the one before it, which checks the written order.
    std::size_t avant = 0;
    for (const char* ligne : ordre) {
        const std::size_t ici = texte.find(ligne);
        ASSERT_NE(ici, std::string::npos) << ligne << " in\n" << texte;
        EXPECT_GE(ici, avant) << ligne << " out of order in\n" << texte;
        avant = ici;
    }
    EXPECT_EQ(texte.find("not written"), std::string::npos);

    EtatCourant relu;
    std::string comp;
    ChargeEtat(relu, comp);
    EXPECT_EQ(relu.CheminSource, "C:\\Scn\\Src");
    EXPECT_EQ(relu.CheminDest, "D:\\Scn\\Dest");
    EXPECT_EQ(relu.FichierDernier, etat.FichierDernier);
    EXPECT_TRUE(relu.FlagCompile);
    EXPECT_FALSE(relu.FlagCopie);
    EXPECT_TRUE(relu.FlagSurveille);
    // The compiler folder is not one of the six keys, so it reads back as the "C:\\" default.
    EXPECT_EQ(comp, "C:\\");
}

TEST_F(ReglagesTest, SelectionWritesOnlyTheLastFileAndKeepsTheRest)
{
    // The file has a comment, a blank line and an unrelated Copie key. These must all survive byte
    // for byte, with their CRLFs.
    const std::string avant =
        "; mine\r\n[Dossiers]\r\nSource=C:\\A\r\n\r\n[Fichiers]\r\nDernier=C:\\A\\old.xml\r\n[Execute]\r\nCopie=1\r\n";
    Fichier(avant);
    EtatCourant etat;
    etat.FichierDernier = "C:\\A\\new.xml";
    etat.FlagCompile = true; // flags reach the file only on closing
    EnregistreDernier(etat);
    std::string attendu = avant;
    // The expected file is the old one with only the Dernier value replaced; Compile=1 from etat
    // must not appear.
    attendu.replace(attendu.find("old.xml"), 7, "new.xml");
    EXPECT_EQ(Contenu(), attendu);
}

TEST_F(ReglagesTest, CompilerFolderIsWrittenAsBGLCompAndReadAsBglComp)
{
    Fichier("[Dossiers]\r\nBglComp=C:\\Old\r\n");
    EcritDossierComp("D:\\Jeux\\FS2004\\SDK");
    EXPECT_EQ(LitDossierComp(), "D:\\Jeux\\FS2004\\SDK");
    const std::string texte = Contenu();
    // Writing under BGLComp replaced the existing BglComp line instead of adding a second entry.
    EXPECT_EQ(texte.find("C:\\Old"), std::string::npos) << texte; // one entry, not two
    EtatCourant etat;
    std::string comp;
    ChargeEtat(etat, comp);
    EXPECT_EQ(comp, "D:\\Jeux\\FS2004\\SDK");
}

TEST_F(ReglagesTest, EachEntryIsReadBackUnderItsReadNameAndIsNoOtherEntry)
{
    FichierReglages reglages;
    // Every entry gets a value containing its own written name. A read under nomLu that found
    // another entry would therefore show the wrong value.
    for (const EntreeReglage& e : TableReglages)
        reglages.EcritTexte(e.section, e.nomEcrit, "valeur " + std::string(e.nomEcrit));
    for (const EntreeReglage& e : TableReglages)
        EXPECT_EQ(reglages.LitTexte(e.section, e.nomLu, "<absent>"), "valeur " + std::string(e.nomEcrit))
            << e.section << " / " << e.nomLu;
}

TEST_F(ReglagesTest, ARefusedWriteThrowsNamingTheFileAsPassed)
{
    static const struct {
        const char* nom;
        void (*prepare)(const TempDrives&);
    } cas[] = {
        {"settings name is a folder",
         [](const TempDrives& d) { std::filesystem::create_directories(d.SettingsFile() / "x"); }},
        {"settings folder is a file",
         [](const TempDrives& d) {
             // Replacing the configuration folder with a file leaves no folder for the settings
             // file to live in.
             std::filesystem::remove_all(d.ConfigDir());
             WriteAll(d.ConfigDir(), "not a folder");
         }},
    };
    for (const auto& c : cas) {
        TempDrives d;
        c.prepare(d);
        EtatCourant etat;
        etat.FichierDernier = "C:\\x.xml";
        // The unary + turns each captureless lambda into a plain function pointer, so the three
        // share one type in the list. All three writers must fail the same way.
        for (auto ecrit : {+[](const EtatCourant& e) { EnregistreFermeture("D:\\", "C:\\", e); },
                           +[](const EtatCourant& e) { EnregistreDernier(e); },
                           +[](const EtatCourant&) { EcritDossierComp("C:\\BGL"); }}) {
            try {
                ecrit(etat);
                ADD_FAILURE() << c.nom << ": no failure";
            } catch (const EchecReglages& e) {
                EXPECT_STREQ(e.what(), "Impossible d'écrire dans Tavren.ini") << c.nom;
                // MessageBoiteApplication adds the closing full stop to the message.
                EXPECT_EQ(MessageBoiteApplication(e.what()), "Impossible d'écrire dans Tavren.ini.");
            }
        }
    }

    // Another name is reported as given.
    TempDrives d;
    std::filesystem::create_directories(d.ConfigDir() / "Autre.ini" / "x");
    FichierReglages autre("Autre.ini");
    // The inner try checks the message and rethrows, so EXPECT_THROW still sees the EchecReglages.
    EXPECT_THROW(
        try { autre.EcritTexte("S", "K", "V"); } catch (const EchecReglages& e) {
            EXPECT_STREQ(e.what(), "Impossible d'écrire dans Autre.ini");
            throw;
        },
        EchecReglages);
}

// The settings file on a disk that fills up, turns read-only or fails while the new
// file is put in place: the write is refused naming the file, and the earlier file
// stays whole, so the value read back is the one before.
TEST_F(ReglagesTest, AFailingDiskRefusesTheWriteAndKeepsTheEarlierFile)
{
    static const struct {
        const char* nom;
        void (*panne)(FaultyIo&, const TempDrives&);
    } cas[] = {
        {"full disk", [](FaultyIo& d, const TempDrives& t) { d.Full(t.ConfigDir()); }},
        {"read-only medium", [](FaultyIo& d, const TempDrives& t) { d.ReadOnly(t.ConfigDir()); }},
        {"flush on a failing disk",
         [](FaultyIo& d, const TempDrives& t) { d.Fail(FaultyIo::Call::Sync, EIO, t.ConfigDir()); }},
        {"rename refused",
         [](FaultyIo& d, const TempDrives& t) { d.Fail(FaultyIo::Call::Rename, EACCES, t.ConfigDir()); }},
    };
    // Every case starts from this file. A failed write leaves it unchanged, so the next case finds
    // the same content.
    const std::string avant = "[S]\r\nK=ancien\r\n";
    Fichier(avant);
    for (const auto& c : cas) {
        FaultyIo disque;
        c.panne(disque, drives);
        // This FichierReglages sends its disk calls through `disque`, and so meets the fault set
        // up by the case.
        FichierReglages reglages(NomReglages, disque);
        try {
            reglages.EcritTexte("S", "K", "nouveau");
            ADD_FAILURE() << c.nom << ": no failure";
        } catch (const EchecReglages& e) {
            EXPECT_STREQ(e.what(), "Impossible d'écrire dans Tavren.ini") << c.nom;
        }
        // The value read back is the old one, so a refused write changes nothing that is read.
        EXPECT_EQ(reglages.LitTexte("S", "K", "?"), "ancien") << c.nom;
        EXPECT_EQ(Contenu(), avant) << c.nom;
    }
    // With a FaultyIo that has no fault, the same write succeeds and replaces the file. This shows
    // the earlier refusals came from the faults.
    FaultyIo disque;
    FichierReglages reglages(NomReglages, disque);
    reglages.EcritTexte("S", "K", "nouveau");
    EXPECT_EQ(Contenu(), "[S]\r\nK=nouveau\r\n");
}

} // namespace
