/*
 * Registers the server switch and the server picker with a view manager, then their mediators
 * under the same view ids.
 */
#include "framework/net/login/ServerSwitchViews.h"

#include "framework/net/login/IpSwitcherMediator.h"
#include "framework/net/login/NetWorkSiteList.h"
#include "framework/net/login/NetWorkSiteMediator.h"
#include "framework/ui/UIMgrBehaviour.h"

namespace Vudura {

void RegisterServerSwitchViews(UIMgrBehaviour& manager, engine::GameObject* parent) {
    engine::GameObject* root = parent ? parent : manager.UIRoot();
    manager.RegUIView<IpSwitcherUIView>(ServerSwitchViews::IPSWITCHER_VIEW, IpSwitcherUIView::TEMPLATE, root, false,
                                        true);
    // The server list is read once, at registration, and only if the picker was created; later
    // changes to the file do not reach this view by themselves.
    if (auto picker = manager.RegUIView<NetWorkSiteMgr>(ServerSwitchViews::NETWORK_SITE_VIEW, NetWorkSiteMgr::TEMPLATE,
                                                        root, false, true))
        picker->SetNetData(NetWorkSiteList::Load());
    manager.RegMediator<IpSwitcherMediator>(ServerSwitchViews::IPSWITCHER_VIEW);
    manager.RegMediator<NetWorkSiteMediator>(ServerSwitchViews::NETWORK_SITE_VIEW);
}

}  // namespace Vudura
