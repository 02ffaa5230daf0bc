#include "html/pagehtml.h"

#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "model/pagedocument.h"
#include "styles/stylecatalog.h"

namespace velmora {

QString MakePageHTML(const PageDocument &page, const StyleCatalog &styles)
{
    const QString html = BuildPageHTML(page.title(), page.blocks(), nullptr, page.showsLogo());
    return PutBodyTag(html, styles.find(page.styleName()));
}

}  // namespace velmora
