# The start-up reference: a bare wish script that builds the same fixed widgets as the
# program's main window (fonts, frames, labels, the entry, the four buttons, the label
# variables, the first-start hint and the key bindings), then enters wish's event
# loop.
#   wish8.6 startup_reference.tcl [LIBRARY]
# With LIBRARY (libczt_program_libraries.so) the script first loads the libraries the
# program needs and does its start-up check's work, to show what they cost.
if {[llength $argv] > 0} { load [lindex $argv 0] Cztlibs }
font create czt_font -family Arial -size 18 -weight bold
font create czt_cell_font -family Arial -size 16 -weight normal
set lemma_var ""
set form_var ""
set meaning_var ""
set status_var ""
proc noop {args} {}

wm title . "チェコ語変化表"
frame .top
pack .top -fill x -pady 5
label .top.label -text "単語:" -font czt_font
pack .top.label -side left
entry .top.entry -width 20 -font czt_font
pack .top.entry -side left -padx 5
button .top.fetch -text "取得" -font czt_font -command noop
pack .top.fetch -side left -padx {5 0}
button .top.clipboard -text "クリップボード：OFF" -font {Arial 14} -background lightgray -command noop
pack .top.clipboard -side left -padx 10
button .top.save -text "保存" -font {Arial 14} -command noop
pack .top.save -side left -padx {0 5}
button .top.notebook -text "単語帳" -font {Arial 14} -command noop
pack .top.notebook -side left

frame .container
pack .container -fill both -expand 1 -padx 10 -pady 10
label .container.lemma -textvariable lemma_var -font {Arial 16 bold}
pack .container.lemma -anchor w -padx 10 -pady {0 4}
label .container.form -textvariable form_var -font czt_cell_font
label .container.meaning -textvariable meaning_var -font czt_cell_font -justify left
frame .container.homonyms
frame .container.sizer
pack .container.sizer -fill x -padx 10 -pady {0 4}
frame .container.table
pack .container.table -fill both -expand 1
label .container.table.hint -text "チェコ語の単語を入力して Enter" -font czt_cell_font -foreground gray40
grid .container.table.hint -row 0 -column 0 -padx 10 -pady 24

label .status -textvariable status_var -anchor w
pack .status -fill x -padx 10 -pady {0 8}

bind . <Return> noop
bind . <Control-c> noop
