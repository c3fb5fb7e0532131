#pragma once
// The shielding forms at start-up, their menu commands, and their place in
// the form list.
void AddShieldForms();
void ListShieldForms();
