// What the user who runs this process may do. On Windows 9x everybody may do everything.
// Any thread.
#pragma once

// The process token lists the Administrators group, with whatever attributes. A failure is false.
[[nodiscard]] bool IsAdministratorsGroupMember();

// The service manager lets this user create services and lock its database.
[[nodiscard]] bool CanManageServices();
