#include "Platform/AppKit/UI/AlertController.h"

void AlertController::Tap(size_t index) const
{
    if (index < m_Actions.size() && m_Actions[index].handler != nullptr)
        m_Actions[index].handler();
}
