#!/usr/bin/perl
# shortcut_working_dir.pl FILE.lnk: prints a Windows shortcut's working
# directory (nothing when it has none), read from the shell link's own
# fields: the header's flags say which parts follow, the target's ID list
# and the link information are stepped over, and the working directory is
# the third of the strings after them (name, relative path, working
# directory), each a count of characters and then the characters, UTF-16
# when the flags say Unicode.
use strict;
use warnings;
use Encode qw(decode);

my $file = shift or die "usage: shortcut_working_dir.pl FILE.lnk\n";
open(my $in, '<:raw', $file) or die "cannot read $file: $!\n";
local $/;
my $data = <$in>;
close $in;
length($data) >= 0x4C && unpack('V', $data) == 0x4C or die "$file is not a shell link\n";
my $flags = unpack('V', substr($data, 0x14, 4));
my $at = 0x4C;
$at += 2 + unpack('v', substr($data, $at, 2)) if $flags & 0x01;   # the target's ID list
$at += unpack('V', substr($data, $at, 4)) if $flags & 0x02;       # the link information
my $unicode = $flags & 0x80;
# The strings in their order, each there only when its flag is set.
for my $flag (0x04, 0x08, 0x10) {
  next unless $flags & $flag;
  my $count = unpack('v', substr($data, $at, 2));
  my $bytes = $count * ($unicode ? 2 : 1);
  my $text = substr($data, $at + 2, $bytes);
  $at += 2 + $bytes;
  if ($flag == 0x10) {
    $text = decode('UTF-16LE', $text) if $unicode;
    $text =~ s/\0+$//;
    print $text, "\n";
    exit 0;
  }
}
exit 0;
