#include "model/ui/buildpanel.h"

#include "model/pagestate.h"

namespace velmora {

BuildPanel::BuildPanel(PageState &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("pnlBuild"));
}

void BuildPanel::enterStage() {}

void BuildPanel::clearPage() {}

void BuildPanel::LoadChunk(int, bool) {}

void BuildPanel::SelectChunk(int index)
{
    m_page.CurrentIndex = index;
}

void BuildPanel::HighLightBlock(int row)
{
    SelectChunk(row);
}

}  // namespace velmora
