#pragma once
// A service the program reaches through one current instance: the default
// one, unless another has been installed. Tests install stand-ins (a
// scripted prompt, a recording launcher) so that nothing waits on a modal
// window or starts a browser.
//
//   class Launcher : public Swappable<Launcher> {
//       ...
//       static Launcher &defaultInstance();  // the real one
//   };
//   class RecordingLauncher : public StandIn<Launcher> { ... };

namespace velmora {

template <class Service> class Swappable
{
public:
    // The service in use: the installed one, else Service::defaultInstance().
    static Service &current() { return s_installed ? *s_installed : Service::defaultInstance(); }
    // Installs `service` (not owned) or, with null, the default again.
    static void install(Service *service) { s_installed = service; }

private:
    static inline Service *s_installed = nullptr;
};

// A stand-in for a service that is installed for exactly its lifetime.
template <class Service> class StandIn : public Service
{
public:
    StandIn() { Service::install(this); }
    ~StandIn() override { Service::install(nullptr); }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;
};

}  // namespace velmora
