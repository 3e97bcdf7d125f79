#pragma once

// The painter a control gets from the skin.
enum class SkinKind {
    None,
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    Panel,
    StatusBar,
    Tab,
    TrackBar,
    UpDown,
    Progress,
    Edit,
    Combo,
    DateTime,
    ScrollBar,
    Header,
    Toolbar,
    SpeedButton,
    MenuBar,
    PopupMenu
};
