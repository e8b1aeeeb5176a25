# The lookup reference: the toolkit's own floor for drawing a table. A bare wish
# script that draws the same 30 cells as the program (same font, widget options,
# texts, widths and highlight ranges), with one `update idletasks` per cell so that
# each height is measured on the real layout, then one more for the last cell.
#
#   wish8.6 lookup_reference.tcl CELLS_FILE
#
# CELLS_FILE holds one Tcl list per line: row column width text {from to ...}.
# Each line "run" on standard input destroys the previous cells, draws them all anew
# and answers with the microseconds that took; end of input ends the script.
set f [open [lindex $argv 0]]
fconfigure $f -encoding utf-8
set cells {}
while {[gets $f line] >= 0} { if {$line ne ""} { lappend cells $line } }
close $f

font create czt_cell_font -family Arial -size 16 -weight normal
wm title . "lookup reference"
frame .table
pack .table -fill both -expand 1
set serial 0

proc render {} {
  foreach child [winfo children .table] { destroy $child }
  foreach cell $::cells {
    lassign $cell row col width text ranges
    set w .table.c[incr ::serial]
    text $w -font czt_cell_font -borderwidth 1 -relief ridge -wrap word -width $width
    $w insert 1.0 $text
    grid $w -row $row -column $col -sticky nsew -padx 0 -pady 0
    update idletasks
    set first [$w dlineinfo 1.0]
    set last [$w dlineinfo end-1c]
    set lines 1
    if {[llength $first] == 5 && [llength $last] == 5} {
      set lines [expr {1 + ([lindex $last 1] - [lindex $first 1]) / max(1, [lindex $first 3])}]
    }
    $w configure -height $lines
    $w tag configure queryhl -background gold
    foreach {a b} $ranges { $w tag add queryhl $a $b }
    $w configure -state disabled
  }
  update idletasks
}

fconfigure stdin -buffering line
fconfigure stdout -buffering line
fileevent stdin readable {
  if {[gets stdin line] < 0} { exit 0 }
  if {$line eq "run"} {
    set t0 [clock microseconds]
    render
    puts [expr {[clock microseconds] - $t0}]
  }
}
