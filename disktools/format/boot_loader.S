# The boot sector that the formatter writes, with its loader. The program carries the assembled bytes
# (boot_sector.cpp), so that building it needs no x86 assembler; after a change here, assemble it again:
#
#     as --32 -o boot.o boot_loader.S && objcopy -O binary -j .text boot.o boot.bin && xxd -i boot.bin
#
# The BIOS runs it at 0000:7C00. The bytes that the formatter patches for each disk are immediate operands, at the
# offsets that the layout of the sector fixes: the first root sector (209 sector, 210 cylinder, 213 head), the first
# data sector (255 sector, 256 cylinder, 258 head) and its number (311).

        .intel_syntax noprefix
        .code16
        .text

        .set BASE, 0x7C00
        .set SECTORS_PER_TRACK, BASE + 24
        .set HEADS, BASE + 26
        .set MEDIA, BASE + 21
        .set ROOT_BUFFER, 0x0500
        .set SYSTEM_LOAD, 0x0700
        .set SYSTEM_SECTORS, 44
        .set SYSTEM_ATTR, 0x04
        .set OLD_PARAMETERS, 0x04F0     # in the BIOS's communication area

start:
        .byte 0xEB, 0x42                # jmp short boot; 3Ch instead enters at clear_double_step
        nop
        .ascii "Razurizi"               # OEM name
        .word 512                       # bytes per sector
        .byte 2                         # sectors per cluster
        .word 1                         # reserved sectors
        .byte 2                         # FAT copies
        .word 112                       # root directory entries
        .word 2880                      # total sectors
        .byte 0xF0                      # media byte
        .word 9                         # sectors per FAT
        .word 18                        # sectors per track
        .word 2                         # heads
        .long 0                         # hidden sectors
        .long 0                         # total sectors, 32-bit form
        .byte 0                         # drive number
        .byte 0
        .byte 0                         # extended boot signature
        .long 0                         # volume serial number
        .ascii "QV FORMATII"            # volume label
        .ascii "FAT12   "               # file-system type

        .org 62
clear_double_step:
        and byte ptr ds:[0x490], 0xDF   # drive A:'s media state, 0040:0090
        nop

        .org 68
boot:
        cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, BASE
        # The diskette parameters are copied over the label, with room for 22 sectors a track.
        mov si, word ptr ds:[0x1E * 4]
        mov bx, word ptr ds:[0x1E * 4 + 2]
        mov word ptr ds:[OLD_PARAMETERS], si
        mov word ptr ds:[OLD_PARAMETERS + 2], bx
        push ds
        mov ds, bx
        mov di, BASE + 43
        mov cx, 11
        cld
        rep movsb
        pop ds
        mov byte ptr ds:[BASE + 43 + 9], 15
        mov byte ptr ds:[BASE + 43 + 4], 22
        mov word ptr ds:[0x1E * 4], BASE + 43
        mov word ptr ds:[0x1E * 4 + 2], ax
        sti
        xor dl, dl                      # AH = 0: reset the diskette system
        int 0x13
        jc disk_error
        jmp read_root

        .org 200, 0x90
read_root:
        mov bx, ROOT_BUFFER
        mov ax, 0x0201
        .org 208, 0x90
        mov cx, 0                       # CL = sector (209), CH = cylinder (210)
        nop
        mov dh, 0                       # head (213)
        xor dl, dl
        int 0x13
        jc disk_error
        test byte ptr ds:[ROOT_BUFFER + 11], SYSTEM_ATTR
        jz disk_error
        jmp load_system

        .org 240, 0x90
load_system:
        mov bx, SYSTEM_LOAD
        mov si, SYSTEM_SECTORS
        .org 254, 0x90
        mov cx, 0                       # CL = sector (255), CH = cylinder (256)
        mov dh, 0                       # head (258)
        jmp next_read

disk_error:
        mov si, offset BASE + no_system - start
        call print
        xor ah, ah
        int 0x16
        les si, dword ptr ds:[OLD_PARAMETERS]
        mov word ptr ds:[0x1E * 4], si
        mov word ptr ds:[0x1E * 4 + 2], es
        int 0x19

        .org 300, 0x90
        jmp disk_error
        .org 310, 0x90
start_system:
        mov bx, 0                       # the first data sector (311)
        mov ch, byte ptr ds:[MEDIA]
        xor dl, dl
        xor ax, ax
        ljmp 0x0070, 0x0000

# Reads what is left of the track, or what is still wanted, then goes on at sector 1 of the next head.
next_read:
        mov al, byte ptr ds:[SECTORS_PER_TRACK]
        sub al, cl
        inc al
        xor ah, ah
        cmp ax, si
        jbe read_piece
        mov ax, si
read_piece:
        push ax
        mov ah, 2
        xor dl, dl
        int 0x13
        pop ax
        jc disk_error
        sub si, ax
        jz start_system
        mov ah, al
        xor al, al
        shl ax, 1
        add bx, ax
        mov cl, 1
        inc dh
        cmp dh, byte ptr ds:[HEADS]
        jb next_read
        xor dh, dh
        inc ch
        jmp next_read


print:
        lodsb
        or al, al
        jz printed
        mov ah, 0x0E
        xor bh, bh
        int 0x10
        jmp print
printed:
        ret

        .org 415
no_system:
        .ascii "\n\rNo system or disk error\n\rPress a key to retry\n\r"
        .byte 0
        .org 465
        .byte 7                         # BEL: the assembler reads "\a" as a plain letter
        .ascii "\n\rInt"
        .byte 0
        .org 472
        .word 0xEC59, 0xF000            # the BIOS diskette entry
        .org 476
        .ascii "\n\rVirus sterilized. Cure BOOT?\n\r"
        .byte 7
        .byte 0
        .org 510
        .byte 0x55, 0xAA
