/* Section layout of the loader stub. The image is 40960 bytes in 4096-byte pages: one page of
 * headers, one for the resources the packer appends, and eight for exactly three sections:
 *   .text   code, and the read-only data of every object but inflate's;
 *   .rdata  inflate's read-only data (its fixed decoding tables) and the import tables;
 *   .data   data and zero-initialised data.
 * The code takes seven pages; all read-only data with the import tables would take a little
 * more than one, so the small constant tables of the other objects travel with the code and
 * .rdata stays within its page. File and section alignment (4096) are given on the link line.
 */
SECTIONS
{
  /* Nothing the stub runs needs unwind tables, debug data or run-time start-up lists. */
  /DISCARD/ :
  {
    *(.eh_frame*)
    *(.pdata*)
    *(.xdata*)
    *(.debug*)
    *(.comment)
    *(.drectve)
    *(.note*)
    *(.gnu.lto_*)
    *(.rdata$zzz)
    *(.CRT*)
    *(.tls*)
    *(.ctors*)
    *(.dtors*)
  }
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    . = ALIGN(32);
    EXCLUDE_FILE(*libz.a:inflate.o) *(.rdata .rdata$* .rodata .rodata.*)
  }
  .rdata BLOCK(__section_alignment__) :
  {
    *(.rdata)
    *(SORT(.rdata$*))
    *(.rodata)
    *(.rodata.*)
    /* The import directory and its tables, in the order the loader reads them. With no output
     * section named .idata, the linker fills the import and import address table directories
     * from these symbols: the descriptors run from .idata$2 to .idata$4, the address table
     * from .idata$5 to .idata$6. */
    . = ALIGN(4);
    ".idata$2" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$5))
    ".idata$6" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }
  .data BLOCK(__section_alignment__) :
  {
    *(.data)
    *(.data2)
    *(SORT(.data$*))
    *(.bss)
    *(COMMON)
  }
}
