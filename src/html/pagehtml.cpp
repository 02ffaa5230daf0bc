/*
 * Builds the page's HTML from its document with no style, then lets PutBodyTag put in the body tag
 * of the style the page names. The phone preference is read from the shared settings on each call.
 */
#include "html/pagehtml.h"

#include "base/preferences.h"
#include "base/settingsstore.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "model/pagedocument.h"
#include "styles/stylecatalog.h"

namespace velmora {

bool PagesFitPhones()
{
    return ReadPreferences(SettingsStore::shared()).FitPhones;
}

QString MakePageHTML(const PageDocument &page, const StyleCatalog &styles)
{
    const QString html = BuildPageHTML(page.title(), page.blocks(), nullptr, page.showsLogo(), false, nullptr,
                                       PagesFitPhones());
    return PutBodyTag(html, styles.find(page.styleName()));
}

}  // namespace velmora
