import QtQuick
import Lorvan

// An OutlinedTextField whose input is masked: every character shows as a bullet.
//   PasswordField { label: "Password"; required: true }
OutlinedTextField {
    password: true
}
