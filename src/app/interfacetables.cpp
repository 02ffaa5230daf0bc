/*
 * Holds the main window's fixed lookup tables. The tables returned by reference are built once as
 * function-local statics and shared by every caller. They key on controls' object names: which
 * text number fills which text of a control, which picture resource a control draws, which
 * controls get the hand or open-hand pointer, and which help topic a control leads to. Topic
 * numbers are shared across tables: 12 to 17 belong to the six detail panels and are also what
 * BrickTopic gives for the bricks' tags.
 */
#include "app/interfacetables.h"

namespace velmora {

const QList<TextEntry> &MainWindowTexts()
{
    // Each entry gives a text number, the object name of the control, and which of its texts it
    // fills: the window caption, a label's or menu item's text, a hover hint, or a tab title. One
    // number may serve several controls. 5003 goes to both rotate labels, and 5020 to 5023 to the
    // same button of each of the five panels (Email, Head, Image, Link, Para). Those hints run
    // 5020 Left, 5021 Center, 5022 Right, 5023 Return, while the buttons' topics in
    // MainWindowTopics run 92 Left, 93 Right, 94 Center, 95 Return.
    static const QList<TextEntry> table = {
        {5000, QStringLiteral("frmMain"), TextTarget::WindowCaption},
        {5001, QStringLiteral("spdEditWWW"), TextTarget::Text},
        {5002, QStringLiteral("lblUpServer"), TextTarget::Text},
        {5003, QStringLiteral("lblUpRotate1"), TextTarget::Text},
        {5003, QStringLiteral("lblUpRotate2"), TextTarget::Text},
        {5004, QStringLiteral("lblUpDesc"), TextTarget::Text},
        {5005, QStringLiteral("lblUploadFiles"), TextTarget::Text},
        {5006, QStringLiteral("chkLogo"), TextTarget::Text},
        {5007, QStringLiteral("lblChooseDesc1"), TextTarget::Text},
        {5008, QStringLiteral("lblChooseDesc2"), TextTarget::Text},
        {5009, QStringLiteral("lblChoosePages"), TextTarget::Text},
        {5010, QStringLiteral("lblChoosePreview"), TextTarget::Text},
        {5011, QStringLiteral("lvTemplates"), TextTarget::Hint},
        {5012, QStringLiteral("lblBuildLeft"), TextTarget::Text},
        {5013, QStringLiteral("lblBuildRight"), TextTarget::Text},
        {5014, QStringLiteral("lblLine"), TextTarget::Text},
        {5015, QStringLiteral("lblLineDesc1"), TextTarget::Text},
        {5016, QStringLiteral("lblLineWidth"), TextTarget::Text},
        {5017, QStringLiteral("lblLineThick"), TextTarget::Text},
        {5018, QStringLiteral("lblParaPara"), TextTarget::Text},
        {5019, QStringLiteral("lblParaDesc"), TextTarget::Text},
        {5020, QStringLiteral("spdEmailLeft"), TextTarget::Hint},
        {5020, QStringLiteral("spdHeadLeft"), TextTarget::Hint},
        {5020, QStringLiteral("spdImageLeft"), TextTarget::Hint},
        {5020, QStringLiteral("spdLinkLeft"), TextTarget::Hint},
        {5020, QStringLiteral("spdParaLeft"), TextTarget::Hint},
        {5021, QStringLiteral("spdEmailCenter"), TextTarget::Hint},
        {5021, QStringLiteral("spdHeadCenter"), TextTarget::Hint},
        {5021, QStringLiteral("spdImageCenter"), TextTarget::Hint},
        {5021, QStringLiteral("spdLinkCenter"), TextTarget::Hint},
        {5021, QStringLiteral("spdParaCenter"), TextTarget::Hint},
        {5022, QStringLiteral("spdEmailRight"), TextTarget::Hint},
        {5022, QStringLiteral("spdHeadRight"), TextTarget::Hint},
        {5022, QStringLiteral("spdImageRight"), TextTarget::Hint},
        {5022, QStringLiteral("spdLinkRight"), TextTarget::Hint},
        {5022, QStringLiteral("spdParaRight"), TextTarget::Hint},
        {5023, QStringLiteral("spdEmailReturn"), TextTarget::Hint},
        {5023, QStringLiteral("spdHeadReturn"), TextTarget::Hint},
        {5023, QStringLiteral("spdImageReturn"), TextTarget::Hint},
        {5023, QStringLiteral("spdLinkReturn"), TextTarget::Hint},
        {5023, QStringLiteral("spdParaReturn"), TextTarget::Hint},
        {5024, QStringLiteral("lblPara"), TextTarget::Text},
        {5025, QStringLiteral("lblLinkPre"), TextTarget::Text},
        {5026, QStringLiteral("lblLinkLink"), TextTarget::Text},
        {5027, QStringLiteral("lblLinkPost"), TextTarget::Text},
        {5028, QStringLiteral("lblLInkDesc"), TextTarget::Text},
        {5029, QStringLiteral("lblLinkURL"), TextTarget::Text},
        {5030, QStringLiteral("lblLinkEG1"), TextTarget::Text},
        {5031, QStringLiteral("lblLinkEG2"), TextTarget::Text},
        {5032, QStringLiteral("lblLinkEG3"), TextTarget::Text},
        {5033, QStringLiteral("lblImgFilename"), TextTarget::Text},
        {5034, QStringLiteral("lblImgHeight"), TextTarget::Text},
        {5035, QStringLiteral("lblImgWidth"), TextTarget::Text},
        {5036, QStringLiteral("lblImgAlt"), TextTarget::Text},
        {5037, QStringLiteral("lblImgURL"), TextTarget::Text},
        {5038, QStringLiteral("lblImgLink"), TextTarget::Text},
        {5039, QStringLiteral("lblImg"), TextTarget::Text},
        {5040, QStringLiteral("lblHeadDesc"), TextTarget::Text},
        {5041, QStringLiteral("lblHeadHeading"), TextTarget::Text},
        {5042, QStringLiteral("lblHeadSize"), TextTarget::Text},
        {5043, QStringLiteral("lblHead2"), TextTarget::Text},
        {5044, QStringLiteral("lblEmailAddr"), TextTarget::Text},
        {5045, QStringLiteral("lblEmailLink"), TextTarget::Text},
        {5046, QStringLiteral("lblEmailPost"), TextTarget::Text},
        {5047, QStringLiteral("lblEmailPre"), TextTarget::Text},
        {5048, QStringLiteral("lblEmailEG1"), TextTarget::Text},
        {5049, QStringLiteral("lblEmailEG2"), TextTarget::Text},
        {5050, QStringLiteral("lblEmailEG3"), TextTarget::Text},
        {5051, QStringLiteral("lblEmailDesc"), TextTarget::Text},
        {5052, QStringLiteral("lblBuildBlocks"), TextTarget::Text},
        {5053, QStringLiteral("lblDelete"), TextTarget::Text},
        {5054, QStringLiteral("lblPreDesc"), TextTarget::Text},
        {5055, QStringLiteral("tabWebView"), TextTarget::TabTitle},
        {5056, QStringLiteral("tabHTML"), TextTarget::TabTitle},
        {5081, QStringLiteral("lblPreStyle"), TextTarget::Text},
        {5057, QStringLiteral("btnEditStyle"), TextTarget::Text},
        {5058, QStringLiteral("pnlTitle"), TextTarget::Text},
        {5059, QStringLiteral("imgView"), TextTarget::Hint},
        {5060, QStringLiteral("imgExit"), TextTarget::Hint},
        {5061, QStringLiteral("menFile"), TextTarget::Text},
        {5062, QStringLiteral("mnuFileNew"), TextTarget::Text},
        {5063, QStringLiteral("menFileOpen"), TextTarget::Text},
        {5064, QStringLiteral("menFileSave"), TextTarget::Text},
        {5065, QStringLiteral("menFileSaveAs"), TextTarget::Text},
        {5066, QStringLiteral("menFileMake"), TextTarget::Text},
        {5067, QStringLiteral("ExternalPreview1"), TextTarget::Text},
        {5068, QStringLiteral("menFileExit"), TextTarget::Text},
        {5069, QStringLiteral("mnuHelp"), TextTarget::Text},
        {5070, QStringLiteral("mnuHelpTopics"), TextTarget::Text},
        {5072, QStringLiteral("menHelpAbout"), TextTarget::Text},
        {5073, QStringLiteral("popMenWhatsThis"), TextTarget::Text},
        {5074, QStringLiteral("Delete1"), TextTarget::Text},
        {5076, QStringLiteral("Rename1"), TextTarget::Text},
    };
    // The static is made on the first call, which C++ does once even with several threads, and the
    // reference stays valid for the rest of the run. Entries keep their listed order rather than
    // the numbers' order; for example, 5081 follows 5056.
    return table;
}

const QStringList &FontFollowers()
{
    // Holds five object names. Four of them also receive a text from MainWindowTexts (pnlTitle
    // 5058, lblPreStyle 5081, lblEmailEG2 5049, lblLinkEG2 5031); ctlHTML has no entry there.
    static const QStringList controls = {QStringLiteral("pnlTitle"), QStringLiteral("lblPreStyle"),
                                         QStringLiteral("lblEmailEG2"), QStringLiteral("lblLinkEG2"),
                                         QStringLiteral("ctlHTML")};
    return controls;
}

// Unlike the tables above, this list is returned by value and built anew on each call.
QList<int> HeadSizeItemIds()
{
    // Six consecutive numbers, 23 to 28, in ascending order.
    return {23, 24, 25, 26, 27, 28};
}

QList<int> LineThickItemIds()
{
    // Six consecutive numbers, 17 to 22, just below the range of HeadSizeItemIds, so the two lists
    // never share a number.
    return {17, 18, 19, 20, 21, 22};
}

const QList<ArtEntry> &MainWindowArtwork()
{
    // Each entry pairs a control's object name with the name of the picture resource drawn into
    // it. The six brick pictures (imgBr…) use the bare kind names, and the six panel title
    // pictures use the same names with _T added. The page pictures, the web background and the
    // upload controls use names starting with Web_. Every control in HandCursorControls and
    // OpenHandCursorControls has an entry here.
    static const QList<ArtEntry> table = {
        {QStringLiteral("imgLogo"), QStringLiteral("Logo")},
        {QStringLiteral("imgFrontDog"), QStringLiteral("Preview")},
        {QStringLiteral("imgView"), QStringLiteral("Max_Dis")},
        {QStringLiteral("imgExit"), QStringLiteral("Exit_Up")},
        {QStringLiteral("imgUploadLeft"), QStringLiteral("Web_LeftUp")},
        {QStringLiteral("imgUploadRight"), QStringLiteral("Web_RightUp")},
        {QStringLiteral("imgTarvPage"), QStringLiteral("Web_Tarv")},
        {QStringLiteral("imgEvendPage"), QStringLiteral("Web_Evend")},
        {QStringLiteral("imgZDNetPage"), QStringLiteral("Web_ZDNet")},
        {QStringLiteral("imgSunPage"), QStringLiteral("Web_Sun")},
        {QStringLiteral("imgBackground"), QStringLiteral("Page_Back")},
        {QStringLiteral("imgBrPara"), QStringLiteral("Para")},
        {QStringLiteral("imgBrLink"), QStringLiteral("Link")},
        {QStringLiteral("imgBrImage"), QStringLiteral("Image")},
        {QStringLiteral("imgBrHeading"), QStringLiteral("Heading")},
        {QStringLiteral("imgBrEmail"), QStringLiteral("Email")},
        {QStringLiteral("imgBrLine"), QStringLiteral("Line")},
        {QStringLiteral("imgShredderBack"), QStringLiteral("Page_BuzzBack")},
        {QStringLiteral("imgParagraphT"), QStringLiteral("Para_T")},
        {QStringLiteral("imgLinkT"), QStringLiteral("Link_T")},
        {QStringLiteral("imgImageT"), QStringLiteral("Image_T")},
        {QStringLiteral("imgHeadingT"), QStringLiteral("Heading_T")},
        {QStringLiteral("imgEmailT"), QStringLiteral("Email_T")},
        {QStringLiteral("imgLineT"), QStringLiteral("Line_T")},
        {QStringLiteral("imgWebBack"), QStringLiteral("Web_Back")},
        {QStringLiteral("imgUpload"), QStringLiteral("Web_Page")},
        {QStringLiteral("imgTechTalkPage"), QStringLiteral("Web_TechTalk")},
        {QStringLiteral("imgTucowsPage"), QStringLiteral("Web_Tucows")},
        {QStringLiteral("imgLookSmartPage"), QStringLiteral("Web_LookSmart")},
        {QStringLiteral("imgYourPage"), QStringLiteral("Web_Your")},
    };
    return table;
}

const QStringList &HandCursorControls()
{
    // The eight page pictures come first, then the three upload controls; all eleven are pictures
    // listed in MainWindowArtwork.
    static const QStringList controls = {
        QStringLiteral("imgYourPage"),  QStringLiteral("imgTarvPage"),     QStringLiteral("imgEvendPage"),
        QStringLiteral("imgZDNetPage"), QStringLiteral("imgSunPage"),      QStringLiteral("imgTechTalkPage"),
        QStringLiteral("imgTucowsPage"), QStringLiteral("imgLookSmartPage"),
        // The flashing page and the arrows answer a click too: the hand
        // shows what can be clicked on the send screen.
        QStringLiteral("imgUpload"), QStringLiteral("imgUploadLeft"), QStringLiteral("imgUploadRight")};
    return controls;
}

const QStringList &OpenHandCursorControls()
{
    // The six brick pictures, one per kind of block, in the same order as their entries in
    // MainWindowArtwork.
    static const QStringList controls = {QStringLiteral("imgBrPara"),    QStringLiteral("imgBrLink"),
                                         QStringLiteral("imgBrImage"),   QStringLiteral("imgBrHeading"),
                                         QStringLiteral("imgBrEmail"),   QStringLiteral("imgBrLine")};
    return controls;
}

const QList<HelpEntry> &MainWindowHelpNumbers()
{
    // Each entry pairs a control's object name with a topic number. Every control that is also in
    // MainWindowTopics has the same number in both tables, except ctlHTML, which has 21 here and
    // 96 there. pnlBlank, with 12 (the Paragraph panel's topic), appears only here. Controls may
    // share a number: txtImgHeight and txtImgWidth both have 57.
    static const QList<HelpEntry> table = {
        {QStringLiteral("cmbHeadSize"), 44},
        {QStringLiteral("txtHeading"), 45},
        {QStringLiteral("txtImgFileName"), 56},
        {QStringLiteral("txtImgHeight"), 57},
        {QStringLiteral("txtImgWidth"), 57},
        {QStringLiteral("txtImgDesc"), 59},
        {QStringLiteral("txtLinkURL"), 53},
        {QStringLiteral("txtLinkPre"), 52},
        {QStringLiteral("txtLinkLink"), 54},
        {QStringLiteral("txtLinkPost"), 55},
        {QStringLiteral("txtParagraph"), 50},
        {QStringLiteral("txtLineWidth"), 47},
        {QStringLiteral("cmbLineThick"), 48},
        {QStringLiteral("txtEmail"), 62},
        {QStringLiteral("txtEmailPre"), 61},
        {QStringLiteral("txtEmailLink"), 63},
        {QStringLiteral("txtEmailPost"), 64},
        {QStringLiteral("lstStyles"), 31},
        {QStringLiteral("ctlHTML"), 21},
        {QStringLiteral("memHTML"), 32},
        {QStringLiteral("lstFiles"), 41},
        {QStringLiteral("pnlBlank"), 12},
    };
    return table;
}

const QList<TopicEntry> &MainWindowTopics()
{
    // Each entry pairs a control's object name with a topic number and a flag. The panel, labels
    // and title picture of a detail panel share that panel's topic (12 Paragraph to 17 Line), and
    // a field's label shares its field's topic: lblHeadSize and cmbHeadSize are both 44. The flag
    // is false for lvTemplates, imgView and the last eighteen entries, from spdEditWWW to the end;
    // every other entry has true, including the email fields txtEmailPre to txtEmailPost.
    static const QList<TopicEntry> table = {
        {QStringLiteral("imgBackground"), 11, true},
        {QStringLiteral("pnlPara"), 12, true},
        {QStringLiteral("lblPara"), 12, true},
        {QStringLiteral("lblParaDesc"), 12, true},
        {QStringLiteral("imgParagraphT"), 12, true},
        {QStringLiteral("pnlLink"), 13, true},
        {QStringLiteral("lblLInkDesc"), 13, true},
        {QStringLiteral("imgLinkT"), 13, true},
        {QStringLiteral("lblLinkEG1"), 13, true},
        {QStringLiteral("lblLinkEG2"), 13, true},
        {QStringLiteral("lblLinkEG3"), 13, true},
        {QStringLiteral("pnlImage"), 14, true},
        {QStringLiteral("lblImg"), 14, true},
        {QStringLiteral("imgImageT"), 14, true},
        {QStringLiteral("pnlHeading"), 15, true},
        {QStringLiteral("lblHeadDesc"), 15, true},
        {QStringLiteral("lblHead2"), 15, true},
        {QStringLiteral("imgHeadingT"), 15, true},
        {QStringLiteral("pnlEmail"), 16, true},
        {QStringLiteral("lblEmailDesc"), 16, true},
        {QStringLiteral("imgEmailT"), 16, true},
        {QStringLiteral("lblEmailEG1"), 16, true},
        {QStringLiteral("lblEmailEG2"), 16, true},
        {QStringLiteral("lblEmailEG3"), 16, true},
        {QStringLiteral("pnlLine"), 17, true},
        {QStringLiteral("lblLine"), 17, true},
        {QStringLiteral("lblLineDesc1"), 17, true},
        {QStringLiteral("imgLineT"), 17, true},
        {QStringLiteral("lvTemplates"), 20, false},
        {QStringLiteral("imgShredder"), 30, true},
        {QStringLiteral("imgShredderBack"), 30, true},
        {QStringLiteral("lstStyles"), 31, true},
        {QStringLiteral("btnEditStyle"), 31, true},
        {QStringLiteral("imgUpload"), 40, true},
        {QStringLiteral("lstFiles"), 41, true},
        {QStringLiteral("lblHeadSize"), 44, true},
        {QStringLiteral("lblHeadHeading"), 45, true},
        {QStringLiteral("lblLineWidth"), 47, true},
        {QStringLiteral("lblLineThick"), 48, true},
        {QStringLiteral("lblParaPara"), 50, true},
        {QStringLiteral("lblLinkPre"), 52, true},
        {QStringLiteral("lblLinkURL"), 53, true},
        {QStringLiteral("lblImgURL"), 53, true},
        {QStringLiteral("lblImgLink"), 53, true},
        {QStringLiteral("lblLinkLink"), 54, true},
        {QStringLiteral("lblLinkPost"), 55, true},
        {QStringLiteral("lblImgFilename"), 56, true},
        {QStringLiteral("spdImgFile"), 56, true},
        {QStringLiteral("lblImgHeight"), 57, true},
        {QStringLiteral("lblImgWidth"), 57, true},
        {QStringLiteral("lblImgAlt"), 59, true},
        {QStringLiteral("lblEmailPre"), 61, true},
        {QStringLiteral("txtEmailPre"), 61, true},
        {QStringLiteral("lblEmailAddr"), 62, true},
        {QStringLiteral("txtEmail"), 62, true},
        {QStringLiteral("lblEmailLink"), 63, true},
        {QStringLiteral("txtEmailLink"), 63, true},
        {QStringLiteral("lblEmailPost"), 64, true},
        {QStringLiteral("txtEmailPost"), 64, true},
        {QStringLiteral("Panel2"), 71, true},
        {QStringLiteral("imgPreView"), 71, true},
        {QStringLiteral("imgFrontDog"), 71, true},
        {QStringLiteral("imgWebBack"), 75, true},
        {QStringLiteral("imgView"), 76, false},
        {QStringLiteral("imgExit"), 87, true},
        {QStringLiteral("spdEmailLeft"), 92, true},
        {QStringLiteral("spdHeadLeft"), 92, true},
        {QStringLiteral("spdImageLeft"), 92, true},
        {QStringLiteral("spdLinkLeft"), 92, true},
        {QStringLiteral("spdParaLeft"), 92, true},
        {QStringLiteral("spdEmailRight"), 93, true},
        {QStringLiteral("spdHeadRight"), 93, true},
        {QStringLiteral("spdImageRight"), 93, true},
        {QStringLiteral("spdLinkRight"), 93, true},
        {QStringLiteral("spdParaRight"), 93, true},
        {QStringLiteral("spdEmailCenter"), 94, true},
        {QStringLiteral("spdHeadCenter"), 94, true},
        {QStringLiteral("spdImageCenter"), 94, true},
        {QStringLiteral("spdLinkCenter"), 94, true},
        {QStringLiteral("spdParaCenter"), 94, true},
        {QStringLiteral("spdEmailReturn"), 95, true},
        {QStringLiteral("spdHeadReturn"), 95, true},
        {QStringLiteral("spdImageReturn"), 95, true},
        {QStringLiteral("spdLinkReturn"), 95, true},
        {QStringLiteral("spdParaReturn"), 95, true},
        {QStringLiteral("pnlTitle"), 103, true},
        {QStringLiteral("chkLogo"), 104, true},
        {QStringLiteral("spdEditWWW"), 79, false},
        {QStringLiteral("cmbServers"), 38, false},
        {QStringLiteral("ScrollBar1"), 74, false},
        {QStringLiteral("ctlHTML"), 96, false},
        {QStringLiteral("memHTML"), 32, false},
        {QStringLiteral("cmbHeadSize"), 44, false},
        {QStringLiteral("txtHeading"), 45, false},
        {QStringLiteral("txtImgFileName"), 56, false},
        {QStringLiteral("txtImgHeight"), 57, false},
        {QStringLiteral("txtImgWidth"), 57, false},
        {QStringLiteral("txtImgDesc"), 59, false},
        {QStringLiteral("txtLinkURL"), 53, false},
        {QStringLiteral("txtLinkPre"), 52, false},
        {QStringLiteral("txtLinkLink"), 54, false},
        {QStringLiteral("txtLinkPost"), 55, false},
        {QStringLiteral("txtParagraph"), 50, false},
        {QStringLiteral("txtLineWidth"), 47, false},
        {QStringLiteral("cmbLineThick"), 48, false},
    };
    // No object name appears twice in this table, so a lookup by name finds at most one topic.
    return table;
}

// Only six tags are known, 1, 23, 45, 67, 89 and 111, in steps of 22. Any other value, including 0
// or a number between them, gives 0, so callers can test for 0. For example, 45 gives 14, the
// topic pnlImage has in MainWindowTopics.
int BrickTopic(int tag)
{
    switch (tag) {
    case 1: return 12;    // Paragraph
    case 23: return 13;   // Link
    case 45: return 14;   // Image
    case 67: return 15;   // Heading
    case 89: return 16;   // Email
    case 111: return 17;  // Line
    default: return 0;
    }
}

// Returns 47 numbers in ascending order with no repeats. Every topic used in MainWindowTopics and
// MainWindowHelpNumbers is among them, as are PageListTopic 20 and StylesHelpTopic 31. The list is
// built anew on each call.
QList<int> HelpTopicNumbers()
{
    // The start-up topic, the main window's topics, and the topics the
    // dialogs and wizards open (save advice 102, server wizard 79 and 105).
    return {1,  11, 12, 13, 14, 15, 16, 17, 20, 21, 30, 31, 32, 38, 40, 41, 44, 45,  47,  48,  50,
            52, 53, 54, 55, 56, 57, 59, 61, 62, 63, 64, 71, 74, 75, 76, 79, 87, 92, 93, 94, 95, 96,
            102, 103, 104, 105};
}

}  // namespace velmora
