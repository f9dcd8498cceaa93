#pragma once

namespace kavra {

class StateRegistry;
class ServiceRegistry;
class Navigator;
class Notices;
class Audio;
class Timers;
struct Settings;
class Preferences;
class DeviceInfo;
class BaseApiServices;
class LiveChannelFactory;
class SessionScope;

// What an operation may need from "the current screen": shared state, navigation, notices,
// dialogs, sound, time and settings. One lives for the whole run; screens and state objects
// hold a reference to it.
struct AppContext {
    StateRegistry& states;
    ServiceRegistry& services;
    Navigator& navigator;
    Notices& notices;
    Audio& audio;
    Timers& timers;
    const Settings& settings;
    Preferences& preferences;
    DeviceInfo& device;
    BaseApiServices& api;      // REST; stateless, so one client serves every repository
    LiveChannelFactory& live;  // a new live connection per owner and per call
    SessionScope& session;     // the signed-in player's scope; its end resets every feature
};

}  // namespace kavra
