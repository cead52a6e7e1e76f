#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/object/Component.h"

namespace PModule {

// What a tip box shows and whom it answers.
class BpTipInnerData : public base::Object {
public:
    using NumberCb = std::function<void(int)>;

    std::string title;
    std::string content;
    float spacing = 0;
    int contentSize = 0;
    std::string btn1Str;
    std::string btn2Str;
    std::string res;
    bool showCloseBtn = false;
    NumberCb cb;
    NumberCb cbUnderline;
    std::string colorUnderline;
    int layerId = 10;
};

// The built-in message box with one or two buttons ("Bp_tipsgl1_inner", "Bp_tipdbl1_inner"),
// on the root of their templates. Each button closes its own box and then reports its number:
// 1 for "Button_1", 2 for "Button_2", 0 for the close button "Button_0".
class Bp_tipsgl1_inner : public engine::Component {
public:
    using NumberCb = BpTipInnerData::NumberCb;
    using StrMap = std::map<std::string, std::string>;

    void SetPnlData(const StrMap& data, NumberCb callback, NumberCb underlineCb = nullptr);
    void SetPnlData(const std::shared_ptr<BpTipInnerData>& data);

    static void RegisterTypes();

private:
    struct Fields {
        std::string title, content, button1, button2, colorUnderline;
        std::optional<float> spacing;
        std::optional<int> contentSize;
        bool showClose = false;
    };
    void Apply(const Fields& f, NumberCb callback, NumberCb underlineCb);
    void BindButton(const char* name, int number, const std::string& label, const NumberCb& callback);
};

}  // namespace PModule
