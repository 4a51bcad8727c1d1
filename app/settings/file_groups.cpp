/*
 * Fills in the default extension masks of the file groups and trims separators and blanks from the
 * ends of a mask list.
 */
#include "app/settings/file_groups.h"

namespace app {

// The strings stand in the order of FileTypeGroup, so a group that is moved or inserted there
// needs the same change here.
FileGroupSettings::FileGroupSettings()
    : masks{
          "a[0-9][0-9];r[0-9][0-9];c[0-9][0-9];$z[0-9];ace;ain;arc;pak;arj;bs2;bsa;cab;chz;ha;hap;hpk;hyp;z;lha;ice;"
          "lzh;lim;ark;rar;sqz;tar;taz;tgz;gz;uc2;ufa;zip;zoo;$z;zxz;avt;tdr",
          "pas;asm;inc;c;cpp;cc;cxx;hdr;def;pp;h;hpp;hxx;rc;idb;bas;js;jav;java",
          ".;asc;dok;txt;ans;me;1st;diz;dif;inf;info;patch;pat;nfo;uue;uu[1-9];u[0-9][0-9]",
          "dbf;db;wkz;wks;123;wk1;xls;mdb;mde",
          "tmp;$$$;bak;qab;swp;log;lut;c2t;err;old",
          "pcx;bmp;gif;rle;ico;jpg;jpe;jpeg;png;tif;tga;wpg;psd;pcd;cur;ani;dib",
          "ini;cfg;ctl;nif;lst;m3u;pls;reg;mak",
          "wav;voc;ym;aud;snd;wma;mp[1-3g];vqf;vtx;asf;as4;mod;stm;s3m;xm;it;mdl;mtm;mid;cmf;sid;avi;mpeg;mpe;smk;bik;"
          "gl;mvy;mve;mov;fli;flc;tgv",
          "fon;fot;fnt;ttf;ofm;pfm;afm;sft;eft;pft;xft;chr",
          "doc;wp;rtf;sdw;lwp;sam;html;htm",
          "dll;drv;ifs;flt;add;sys;vxd;386;rtl;ovr;ovl",
      } {}

std::string BareMasks(std::string_view masks) {
    // "; a;b ;" gives 2 here and 4 as the last index to keep, so 3 characters remain: "a;b".
    const std::size_t first = masks.find_first_not_of("; ");
    if (first == std::string_view::npos) return {};
    return std::string(masks.substr(first, masks.find_last_not_of("; ") + 1 - first));
}

}  // namespace app
