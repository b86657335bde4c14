import QtQuick
import QtQuick.Layouts

// A column of form rows that can check all of its fields at once. validate() runs the checks
// of every OutlinedTextField inside it (all of them, so that every error line shows) and
// answers whether all passed.
//   Form { id: form; OutlinedTextField { required: true } ... }
//   function _handleSubmit() { if (!form.validate()) return; ... }
ColumnLayout {
    id: root

    spacing: 16

    function validate() {
        let passed = true
        const visit = function(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.isFormField === true) {
                    if (!child.validate())
                        passed = false
                } else {
                    visit(child)
                }
            }
        }
        visit(root)
        return passed
    }
}
