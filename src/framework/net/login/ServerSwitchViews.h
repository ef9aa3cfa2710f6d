#pragma once

namespace engine {
class GameObject;
}

namespace Vudura {

class UIMgrBehaviour;

// The server switch and the server picker, for the view manager of a scene that has a login.
// Call from its RegMediators hook (views and mediators go in together, views first):
//   void RegMediators() override { ...; RegisterServerSwitchViews(*this); }
// They open on "SHOW_LG_IpSwitcher_VIEW" and "SHOW_LG_NetWorkSite_VIEW" (NetWorkSiteMediator::SHOW);
// the picker offers the servers of NetWorkSiteList::Load(). `parent`: the layer they open in
// (null: the manager's UIRoot).
class ServerSwitchViews {
public:
    static constexpr int IPSWITCHER_VIEW = 2010;
    static constexpr int NETWORK_SITE_VIEW = 2011;
};

void RegisterServerSwitchViews(UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);

}  // namespace Vudura
