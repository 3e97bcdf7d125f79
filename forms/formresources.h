#pragma once

// Registers the images compiled into the form library; a static library's
// resources are not registered by themselves.
void initFormResources();
