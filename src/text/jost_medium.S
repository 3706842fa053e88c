// The Jost Medium TrueType file, compiled into the program so the editor never depends on
// fonts installed on the user's machine. JOST_MEDIUM_PATH is set by the build.
    .section .rodata.jost_medium, "a"
    .balign 16
    .globl ostrel_jost_medium_begin
    .hidden ostrel_jost_medium_begin
ostrel_jost_medium_begin:
    .incbin JOST_MEDIUM_PATH
    .globl ostrel_jost_medium_end
    .hidden ostrel_jost_medium_end
ostrel_jost_medium_end:
    .section .note.GNU-stack, "", @progbits
