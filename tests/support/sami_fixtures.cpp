/*
 * Returns a fixed SAMI document with CRLF line ends, whose style block defines two caption
 * classes. Each class gets a caption at each of three sync times. The last pair holds only &nbsp;,
 * and the 3000 ms Korean caption mixes a font colour tag with a lowercase <br>, while its English
 * twin uses an uppercase <BR>.
 */
#include "tests/support/sami_fixtures.h"

std::string TwoClassSamiText() {
  return "<SAMI>\r\n"
         "<HEAD>\r\n"
         "<TITLE>자막 시험</TITLE>\r\n"
         "<STYLE TYPE=\"text/css\">\r\n"
         "<!--\r\n"
         "P { margin-left:8pt; margin-right:8pt; font-size:20pt; }\r\n"
         ".KRCC { Name:한국어; lang:ko-KR; SAMIType:CC; }\r\n"
         ".ENCC { Name: English; lang:en-US; SAMIType:CC; }\r\n"
         "-->\r\n"
         "</STYLE>\r\n"
         "</HEAD>\r\n"
         "<BODY>\r\n"
         "<SYNC Start=1000><P Class=KRCC>\r\n안녕하세요\r\n"
         "<SYNC Start=1000><P Class=ENCC>\r\nHello\r\n"
         "<SYNC Start=3000><P Class=KRCC>\r\n<font color=\"#FF8000\">주황</font><br>둘째 줄\r\n"
         "<SYNC Start=3000><P Class=ENCC>\r\nOrange<BR>second line\r\n"
         "<SYNC Start=5000><P Class=KRCC>&nbsp;\r\n"
         "<SYNC Start=5000><P Class=ENCC>&nbsp;\r\n"
         "</BODY>\r\n"
         "</SAMI>\r\n";
}
