/*
 * Pins down the results of the VorqUtil functions for text, encodings, numbers, dates, XML, lists,
 * files and decompression, edge cases included. Expected values are written out as literals, in
 * tables where one function has many cases, and the tests share no data. The compressed input for
 * the decompression tests is built in memory with zlib by small helpers, so no sample files are
 * needed. One test changes the process-wide C locale and sets it again before it ends.
 */
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include "support/test_support.h"

#include "util_print_qstring.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <clocale>

using namespace VorqUtil;

namespace {

// Only decodes a UTF-8 source literal into a QString; no code page conversion happens here,
// whatever the name suggests.
QString cp1252(const char* utf8) { return QString::fromUtf8(utf8); }

// Padding gives an exact width, so longer text is cut, and both sides keep the first characters:
// "12345" at width 3 is "123". Numbers are treated as plain text, which is why -5 at width 4
// becomes "00-5", with the zeros before the sign.
TEST(UtilTexto, PaddingAndTruncation)
{
    // The calls run while the table is being built, so a failure shows both values but not which
    // call produced them.
    struct Caso { QString obtido, esperado; };
    const Caso casos[] = {
        {CompletarEsquerda("12345", 3, '0'), "123"},
        {CompletarEsquerda("7", 3, '0'), "007"},
        {CompletarDireita("AB", 4, ' '), "AB  "},
        {CompletarDireita("ABCDE", 2, ' '), "AB"},
        {CompletarEsquerda("12", 0, '0'), ""},
        {CompletarDireita("", 3, '0'), "000"},
        {CompletarZerosEsquerda("  42 ", 5), "00042"},
        {InteiroComZeros(-5, 4), "00-5"},
        {InteiroComZeros(123456, 4), "1234"},
        {NumeroComZeros(7, 3), "007"},
        {RemoverZerosEsquerda("0"), "0"},
        {RemoverZerosEsquerda("000"), "0"},
        {RemoverZerosEsquerda("0012"), "12"},
        {RemoverZerosEsquerda(""), ""},
        {Espacos(3), "   "},
        {RemoverEspacosDuplos("  a   b  c "), "a b c"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

TEST(UtilTexto, FiltersAndClasses)
{
    // A \r\n pair counts as one break, giving three separators here and not four.
    EXPECT_EQ(TrocarQuebrasDeLinha("a\r\nb\rc\nd", ";"), "a;b;c;d");
    EXPECT_EQ(TrocarQuebrasDeLinha("   ", ";"), "   ");
    EXPECT_EQ(RemoverTrecho("ab", "xabyab"), "xy");
    EXPECT_EQ(SubstituirTrecho("a-b-c", "-", "+"), "a+b+c");
    // A '<' followed by another '<' is kept as text; the tag begins at the last one.
    EXPECT_EQ(RemoverTagsHTML("<p>Olá <b>mundo</b></p>\n<<i>x"), cp1252("Olá mundo\n<x"));
    EXPECT_EQ(RemoverTagsHTML("a < b"), "a < b");
    // Only mask punctuation and spaces go; letters such as the final x stay.
    EXPECT_EQ(RemoverCaracteresMascara("(11) 1234-5678/9.0,x"), "11123456789" "0x");
    EXPECT_EQ(SomenteDigitos("12.345-6a"), "123456");
    EXPECT_EQ(SomenteAlfanumericos("a-b_1 ç"), "ab1");
    EXPECT_TRUE(EhNumero("0123"));
    EXPECT_FALSE(EhNumero(""));
    EXPECT_FALSE(EhNumero("12 "));
    EXPECT_FALSE(EhNumero(QString::fromUtf8("١٢")));  // non-ASCII digits are no digits here
    EXPECT_TRUE(TextoEstaNaLista("b", {"a", "b"}));
    EXPECT_FALSE(TextoEstaNaLista("B", {"a", "b"}));
    // Positions count from 1 and 0 means not found: the last "ab" starts at offset 3, hence 4.
    EXPECT_EQ(UltimaPosicao(QByteArray("ab"), QByteArray("abcab")), 4);
    EXPECT_EQ(UltimaPosicao(QByteArray("x"), QByteArray("abc")), 0);
}

TEST(UtilTexto, RemoverAcentosUsesWindows1252TableWhateverTheLocale)
{
    const char* locais[] = {"C", "C.UTF-8", "pt_BR.UTF-8"};
    for (const char* l : locais) {
        // The locale is process-wide. If the machine lacks one, setlocale leaves the previous
        // locale in force and the checks just repeat under it.
        std::setlocale(LC_ALL, l);
        EXPECT_EQ(RemoverAcentos(cp1252("Ação")).toLatin1(), QByteArray("Acao")) << l;
        // Characters of the code page that have no plain letter in the table become a space, not
        // '?'.
        EXPECT_EQ(RemoverAcentos(cp1252("nº")), "n ") << l;
        EXPECT_EQ(RemoverAcentos("a\r\nb\tc"), "a\r\nb c") << l;
        // Seven letters lose their accents; Å, æ, ß and € give the four trailing spaces.
        EXPECT_EQ(RemoverAcentos(cp1252("ÀÉÎÕÜçñÅæß€")), "AEIOUcn    ") << l;
        EXPECT_EQ(RemoverAcentos(cp1252("日本")), "??") << l;  // outside the code page
    }
    // Takes the locale from the environment, so that later tests do not run under the last one of
    // the loop.
    std::setlocale(LC_ALL, "");
}

// Documents from outside are read in the encoding they declare (UTF-8 when none); bad bytes are
// an error naming their line, never a silent replacement.
TEST(UtilEncoding, DocumentoNaCodificacaoQueDeclara)
{
    // Each row sets exactly one of texto and erro, and the loop uses that to choose between the
    // two kinds of check.
    struct Caso {
        const char* nome;
        // A \x escape takes in all hex digits after it, hence the split literal "\x93" "a" below.
        // Built from a C string, the array would stop at a zero byte.
        QByteArray bytes;
        const char* texto; // UTF-8 of the expected text; null when an error is expected
        const char* erro;
    } casos[] = {
        {"utf8_sem_declaracao", "<x>CORRE\xC3\x87\xC3\x83O</x>", "<x>CORREÇÃO</x>", nullptr},
        {"utf8_declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xC3\x87</x>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>Ç</x>", nullptr},
        {"utf8_com_marca", "\xEF\xBB\xBF<x>\xC3\xA9</x>", "<x>é</x>", nullptr},
        {"windows1252_faixa_80_9f",
         "<?xml version='1.0' encoding='windows-1252'?>\n<x>\x80 \x93" "a\x94 \x96 \xC7</x>",
         "<?xml version='1.0' encoding='windows-1252'?>\n<x>€ “a” – Ç</x>", nullptr},
        {"iso8859_1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>\xE9</x>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>é</x>", nullptr},
        {"windows1252_sem_declaracao_e_utf8_invalido", "<a>\n<b>\n<c>Ol\xE1</c>", nullptr,
         "Texto UTF-8 inválido na linha 3"},
        {"sequencia_cortada_no_fim", "<a>\xC3", nullptr, "Texto UTF-8 inválido na linha 1"},
        {"forma_longa", "<a>\n\xC0\xAF</a>", nullptr, "Texto UTF-8 inválido na linha 2"},
        {"codificacao_desconhecida", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><a/>", nullptr,
         "Codificação não suportada: ebcdic"},
    };
    for (const Caso& c : casos) {
        // Adds the row name to each failure below, as the rows share the same checks.
        SCOPED_TRACE(c.nome);
        if (c.texto) {
            EXPECT_EQ(DecodificarDocumento(c.bytes), QString::fromUtf8(c.texto));
            // As UTF-8 bytes: kept when UTF-8 already, otherwise under a UTF-8 declaration.
            const QString texto = QString::fromUtf8(c.texto);
            // Rows already in UTF-8 must come back with their own declaration, or with none; for
            // the others the old declaration is replaced.
            EXPECT_EQ(QString::fromUtf8(DocumentoEmUTF8(c.bytes)),
                      DocumentoEhUTF8(c.bytes) ? texto
                                               : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + RemoverDeclaracaoXml(texto));
        } else {
            // A try block instead of EXPECT_THROW, because the message must be read too. An
            // exception of another type escapes and fails the test.
            try {
                DecodificarDocumento(c.bytes);
                ADD_FAILURE() << "aceitou";
            } catch (const vorq::EVorqDFeException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
            }
            EXPECT_THROW(DocumentoEmUTF8(c.bytes), vorq::EVorqDFeException);
        }
    }
    // UTF-8 input without a declaration comes back byte for byte; none is added.
    EXPECT_EQ(DocumentoEmUTF8("<x>CORRE\xC3\x87\xC3\x83O</x>"), QByteArray("<x>CORRE\xC3\x87\xC3\x83O</x>"));
    // The byte order mark is dropped.
    EXPECT_EQ(DocumentoEmUTF8("\xEF\xBB\xBF<x/>"), QByteArray("<x/>"));
    EXPECT_THROW(DecodificarUTF8(QByteArray("a\nb\xFF")), vorq::EVorqDFeException);
    // Windows-1252 bytes held one per character come back as the same bytes, not as '?'.
    EXPECT_EQ(TextoParaAnsi(QString::fromLatin1("\x80\x93\x94\x96")), QByteArray("\x80\x93\x94\x96"));
}

TEST(UtilEncoding, AnsiUtf8AndHex)
{
    EXPECT_EQ(TextoParaAnsi(cp1252("é€")), QByteArray("\xE9\x80"));
    // Windows-1252 assigns no character to 0x81, so it becomes the control character U+0081, which
    // is C2 81 in UTF-8.
    EXPECT_EQ(AnsiParaTexto(QByteArray("\xE9\x80\x81")), QString::fromUtf8("é€\xC2\x81"));
    // Without a byte of 0x80-0x9F the text is Latin-1; one such byte anywhere is still mapped.
    EXPECT_EQ(AnsiParaTexto(QByteArray("a\xE9\xFF\x7F\xA0")), QString::fromUtf8("aéÿ\x7F\xC2\xA0"));
    EXPECT_EQ(AnsiParaTexto(QByteArray("abc\x9F")), QString::fromUtf8("abcŸ"));
    // The result is still text, but characters outside the code page have become '?'.
    EXPECT_EQ(ConverterParaAnsi(cp1252("a€日")), cp1252("a€?"));
    EXPECT_EQ(ConverterParaUTF8(cp1252("é")), QByteArray("\xC3\xA9"));
    EXPECT_EQ(DecodificarUTF8(QByteArray("\xC3\xA9")), cp1252("é"));
    EXPECT_EQ(DecodificarTexto(QByteArray("\xE9"), false), cp1252("é"));
    EXPECT_EQ(BytesParaHex(QByteArray("\x01\xAB")), "01AB");
    EXPECT_EQ(HexParaBytes("4142"), QByteArray("AB"));
    // The invalid pair "G1" yields a space instead of an error.
    EXPECT_EQ(HexParaBytes("41G1"), QByteArray("A "));
    EXPECT_EQ(HexParaBytes(" 414 "), QByteArray("A"));  // odd last digit ignored
    const QByteArray chave("k3y");
    const QByteArray texto("senha secreta");
    // Applying the function twice with the same key restores the text, also when the key is
    // shorter than the text.
    EXPECT_NE(EmbaralharTexto(texto, chave), texto);
    EXPECT_EQ(EmbaralharTexto(EmbaralharTexto(texto, chave), chave), texto);
}

TEST(UtilNumeros, ParsingAndFormatting)
{
    EXPECT_DOUBLE_EQ(TextoParaFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(TextoParaFloat(" 1.5 "), 1.5);
    // A lone point is a decimal point, not a thousands separator; with both separators present the
    // text is rejected.
    EXPECT_DOUBLE_EQ(TextoParaFloat("1.234"), 1.234);
    EXPECT_DOUBLE_EQ(TextoParaFloat("-2"), -2);
    EXPECT_THROW(TextoParaFloat("1.234,56"), std::invalid_argument);
    EXPECT_THROW(TextoParaFloat("abc"), std::invalid_argument);
    EXPECT_DOUBLE_EQ(TextoParaFloatDef("1.234,5", 0), 0);
    EXPECT_DOUBLE_EQ(TextoParaFloatDef("", 7), 7);
    EXPECT_DOUBLE_EQ(TextoParaFloatDef("3,25", 7), 3.25);

    // Halves round away from zero: 2.5 gives "3" and -1234567.125 ends in ",13". The double
    // nearest to 1.005 lies slightly below it, yet "1.01" is expected, so rounding must not work
    // on the exact binary value. A result that rounds to zero loses its minus sign. A leading
    // comma in the mask groups thousands in FormatarFloatBR but not in FloatParaTexto.
    struct Caso { QString obtido, esperado; };
    const Caso casos[] = {
        {FloatParaTexto(1234.5, ".", "0.00"), "1234.50"},
        {FloatParaTexto(1234.5, ".", ""), "1234.5"},
        {FloatParaTexto(1234567.891, ",", ",0.00"), "1234567,89"},
        {FloatParaTexto(2.5, ".", "0"), "3"},
        {FloatParaTexto(1.005, ".", "0.00"), "1.01"},
        {FloatParaTexto(-0.001, ".", "0.00"), "0.00"},
        {FloatParaTexto(0.5, ".", "0.##"), "0.5"},
        {FormatarFloatBR(1234.5, ""), "1.234,50"},
        {FormatarFloatBR(-1234567.125, ",0.00"), "-1.234.567,13"},
        {FormatarFloatBR(0, ""), "0,00"},
        {FormatarFloatBR(12.3456, "0.0000"), "12,3456"},
        {MascaraDecimais(2, true), ",0.00"},
        {MascaraDecimais(3, false), "0.000"},
        {MascaraDecimais(0, true), "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);

    // A tolerance of 0 still absorbs tiny differences such as 1e-10.
    EXPECT_EQ(CompararValores(1.0000000001, 1, 0), 0);
    EXPECT_EQ(CompararValores(1.01, 1, 0), 1);
    EXPECT_EQ(CompararValores(0.99, 1, 0.001), -1);
    // A difference equal to the tolerance counts as equal, although 1 - 0.99 in doubles comes out
    // slightly above 0.01.
    EXPECT_EQ(CompararValores(0.99, 1, 0.01), 0);
}

TEST(UtilDatas, FormattingAndParsing)
{
    const QDateTime dt(QDate(2018, 1, 5), QTime(7, 8, 9));
    EXPECT_EQ(FormatarDataHora(dt, ""), "05/01/2018 07:08:09");
    // In these masks mm is the month and nn the minutes; upper and lower case mean the same.
    EXPECT_EQ(FormatarDataHora(dt, "yyyy-mm-dd hh:nn"), "2018-01-05 07:08");
    EXPECT_EQ(FormatarData(dt, ""), "05/01/2018");
    EXPECT_EQ(FormatarData(dt, "yymm"), "1801");

    // The time is read even though the mask names only the date.
    EXPECT_EQ(TextoParaDataHora("05/01/2018 07:08:09", "DD/MM/YYYY"), dt);
    EXPECT_EQ(TextoParaDataHora("2018/01/05", "yyyy/mm/dd"), QDateTime(QDate(2018, 1, 5), QTime(0, 0)));
    EXPECT_EQ(TextoParaDataHora("05/01/18", "DD/MM/YY").date(), QDate(2018, 1, 5));
    // "0" stands for no date: an invalid QDateTime and no exception.
    EXPECT_FALSE(TextoParaDataHora("0").isValid());
    // An impossible day throws; it does not roll over into March.
    EXPECT_THROW(TextoParaDataHora("31/02/2018", "DD/MM/YYYY"), std::invalid_argument);
    EXPECT_THROW(TextoParaDataHora("ontem", "DD/MM/YYYY"), std::invalid_argument);

    const QDateTime padrao(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_FALSE(TextoParaDataHoraDef("0", padrao).isValid());  // 0, not the default
    EXPECT_EQ(TextoParaDataHoraDef("", padrao), padrao);
    EXPECT_EQ(TextoParaDataHoraDef("xx/yy", padrao), padrao);

    EXPECT_EQ(TextoCompactoParaDataHora("20180105070809"), dt);
    // Unlike TextoParaDataHora, bad input (month 13) gives an invalid value and does not throw.
    EXPECT_FALSE(TextoCompactoParaDataHora("20181305").isValid());
}

TEST(UtilDatas, WorkingDays)
{
    // 5 January 2018 is a Friday; the expectations below depend on that.
    const QDateTime sexta(QDate(2018, 1, 5), QTime(10, 0));
    const QDateTime sabado = sexta.addDays(1);
    const QDateTime segunda = sexta.addDays(3);
    EXPECT_TRUE(EhDiaUtil(sexta));
    EXPECT_FALSE(EhDiaUtil(sabado));
    // The starting day is not counted, so Friday to Monday is 1.
    EXPECT_EQ(ContarDiasUteis(sexta, segunda), 1);
    EXPECT_EQ(ContarDiasUteis(sexta, sexta), 0);
    EXPECT_EQ(ContarDiasUteis(QDateTime(), segunda), 0);
    // Adding 0 days moves a weekend date on to Monday, the same result as adding 1; a working day
    // stays as it is.
    EXPECT_EQ(SomarDiasUteis(sabado, 0), segunda);
    EXPECT_EQ(SomarDiasUteis(sexta, 0), sexta);
    EXPECT_EQ(SomarDiasUteis(sabado, 1), segunda);
    EXPECT_EQ(SomarDiasUteis(sexta, 1), segunda);
    EXPECT_EQ(SomarDiasUteis(segunda, -1), sexta);
    EXPECT_EQ(SomarDiasUteis(sexta, 5), sexta.addDays(7));
}

TEST(UtilXml, TagSearchAndEntities)
{
    const QString xml = "<a><cStat>100</cStat></a>";
    // Tag names match in any case and without regard to a namespace prefix; true returns the
    // element with its tags as spelled in the source.
    EXPECT_EQ(LerTagXML(xml, "cstat", false), "100");
    EXPECT_EQ(LerTagXML(xml, "cstat", true), "<cStat>100</cStat>");
    EXPECT_EQ(LerTagXML("<ns2:cStat>1</ns2:cStat>", "cStat", false), "1");
    EXPECT_EQ(LerTagXML("<ns2:cStat>1</ns2:cStat>", "cStat", true), "<ns2:cStat>1</ns2:cStat>");
    EXPECT_EQ(LerTagXML(xml, "xMotivo", false), "");
    EXPECT_EQ(LerTagXML("</x><x>", "x", false), "");  // end before start
    // Names are tried in order: "a1" is absent, so "b" is used, with its content trimmed.
    EXPECT_EQ(LerPrimeiraTagXML({"a1", "b"}, "<b> 2 </b>"), "2");
    EXPECT_EQ(LerConteudoTag("<X509Certificate>MII</X509Certificate>", "X509Certificate"), "MII");
    // With true, the lower-case tag is found and the content runs to the end of the text, since no
    // closing tag follows.
    EXPECT_EQ(LerConteudoTag("<x509certificate>MII", "X509Certificate", true), "MII");
    // An opening tag with attributes is not matched by this function.
    EXPECT_EQ(LerConteudoTag("<x a='1'>MII</x>", "x"), "");

    // Decoding goes two levels deep here: &amp;lt; becomes &lt; and then "<".
    EXPECT_EQ(ConverterEntidadesXML("&amp;lt;", true, true), "<");
    EXPECT_EQ(ConverterEntidadesXML("&AMP;", true, true), "&AMP;");
    EXPECT_EQ(ConverterEntidadesXML("&ccedil;&atilde;o", true, true), cp1252("ção"));
    EXPECT_EQ(ConverterEntidadesXML("a<b & 'c'", false, false), "a&lt;b &amp; &#39;c&#39;");

    EXPECT_TRUE(XmlEhUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
    // Only the form with double quotes is recognised.
    EXPECT_FALSE(XmlEhUTF8("<?xml version='1.0' encoding='UTF-8'?><a/>"));
    EXPECT_FALSE(XmlEhUTF8("<?xml version=\"1.0\"                        encoding=\"UTF-8\"?>"));
    const QString ansi = cp1252("<a>é</a>");
    const QString utf = ConverterXmlParaUTF8(ansi);
    EXPECT_TRUE(utf.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The converted string holds one UTF-8 byte per character, so TextoParaAnsi gives the real
    // bytes back. The declaration is 38 characters long, and mid(38) skips it.
    EXPECT_EQ(TextoParaAnsi(utf).mid(38), QByteArray("<a>\xC3\xA9</a>"));
    EXPECT_EQ(DecodificarXmlUTF8(utf), ansi);
    EXPECT_EQ(ObterDeclaracaoXml("x<?a?>y"), "<?a?>");
    EXPECT_EQ(RemoverDeclaracaoXml("<?a?><b/>"), "<b/>");
    EXPECT_EQ(RemoverDeclaracaoXml("<b/>"), "<b/>");
}

TEST(UtilListas, DividirCamposAndEmptyLines)
{
    QStringList l;
    DividirCampos("a;\"b;c\";;", l, '"', ';');
    // A separator inside quotes is data, and the one at the end opens a last empty field.
    EXPECT_EQ(l, QStringList({"a", "b;c", "", ""}));
    DividirCampos("\"x\"\"y\";  z", l, '"', ';');
    // A doubled quote stands for one quote, and spaces before a field are dropped.
    EXPECT_EQ(l, QStringList({"x\"y", "z"}));
    DividirCampos("", l, '"', ';');
    // Empty input gives no fields at all, and the previous content of the list is discarded.
    EXPECT_TRUE(l.isEmpty());
    QStringList linhas{"a", "  ", "", "b"};
    RemoverLinhasVazias(linhas);
    EXPECT_EQ(linhas, QStringList({"a", "b"}));
}

TEST(UtilArquivos, PathsFilesAndListing)
{
    const QChar sep = QDir::separator();
    // Empty stays empty; a lone separator would mean the root folder.
    EXPECT_EQ(IncluirBarraFinal(""), "");
    EXPECT_EQ(IncluirBarraFinal(" /tmp/x "), QString("/tmp/x") + sep);
    EXPECT_EQ(RemoverBarraFinal("C:\\x\\/"), "C:\\x");
    EXPECT_TRUE(PastaAplicacao().endsWith(sep));

    zeltest::TempDir dir;
    const QString arq = dir.file("saida.txt");
    // The first flag appends to the file, the second ends the text with \r\n.
    GravarArquivo(arq, "linha1", false, true);
    GravarArquivo(arq, "linha2", true, false);
    EXPECT_EQ(dir.read("saida.txt"), QByteArray("linha1\r\nlinha2"));
    GravarArquivo(arq, "novo", false, false);
    EXPECT_EQ(dir.read("saida.txt"), QByteArray("novo"));
    // A missing folder is an error; it is not created.
    EXPECT_THROW(GravarArquivo(dir.file("falta/x.txt"), "x"), std::runtime_error);

    dir.write("b.xml", "1");
    // Written after b.xml, so that the expected listing shows sorting by name.
    dir.write("a.xml", "1");
    // The old entry must be gone after the call: the list is replaced, not extended.
    QStringList lista{"velho"};
    ListarArquivos(dir.path() + "/*.xml", lista, false);
    EXPECT_EQ(lista, QStringList({"a.xml", "b.xml"}));
    ListarArquivos(dir.path() + "/*.xml", lista, true);
    EXPECT_EQ(lista.first(), dir.path() + "/a.xml");
    EXPECT_TRUE(ExistemArquivos(dir.path() + "/*.xml"));
    EXPECT_FALSE(ExistemArquivos(dir.path() + "/*.pdf"));
    EXPECT_FALSE(ExistemArquivos(dir.path() + "/nada/*"));
}

// Compresses in one go. The value of bits selects the wrapper: MAX_WBITS gives zlib, 16 more gives
// gzip, and a negative value gives raw deflate.
QByteArray compactar(const QByteArray& dados, int bits)
{
    // Zeroed allocator fields make zlib use its default ones.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so the single Z_FINISH call below can complete without
    // growing the buffer.
    QByteArray out(int(deflateBound(&z, uLong(dados.size()))) + 32, 0);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the unused zero fill, which would otherwise follow the stream as stray bytes.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Low byte first, as ZIP requires: 0x1234 is written as 34 12.
void le16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void le32(QByteArray& b, quint32 v) { le16(b, int(v & 0xFFFF)); le16(b, int(v >> 16)); }

// A one-entry ZIP archive (local header + data); the central directory is not read.
QByteArray zip(const QByteArray& dados, bool deflate)
{
    // ZIP entries hold raw deflate data without the zlib header, hence the negative window size.
    const QByteArray corpo = deflate ? compactar(dados, -MAX_WBITS) : dados;
    QByteArray b("PK\x03\x04", 4);
    // Version needed, flags, method (8 for deflate, 0 for stored), then time and date left at
    // zero.
    le16(b, 20); le16(b, 0); le16(b, deflate ? 8 : 0); le16(b, 0); le16(b, 0);
    // The checksum covers the uncompressed data, not corpo.
    le32(b, quint32(crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size()))));
    // Compressed size first, then the original size; they are equal for a stored entry.
    le32(b, quint32(corpo.size())); le32(b, quint32(dados.size()));
    // The name length must match the 7 bytes of "nfe.xml" below; the extra field is empty.
    le16(b, 7); le16(b, 0);
    b += "nfe.xml";
    b += corpo;
    b += QByteArray("PK\x01\x02 rest of archive", 22);
    return b;
}

TEST(UtilDescompactar, GzipZlibAndZip)
{
    const QByteArray xml = QByteArray("<resNFe><chNFe>123</chNFe></resNFe>").repeated(50);
    EXPECT_EQ(DescompactarTexto(compactar(xml, MAX_WBITS + 16)), xml);  // gzip
    EXPECT_EQ(DescompactarTexto(compactar(xml, MAX_WBITS)), xml);       // zlib
    EXPECT_EQ(DescompactarTexto(zip(xml, true)), xml);
    EXPECT_EQ(DescompactarTexto(zip(xml, false)), xml);
    // Two gzip members one after the other.
    EXPECT_EQ(DescompactarTexto(compactar("ab", MAX_WBITS + 16) + compactar("cd", MAX_WBITS + 16)), "abcd");
}

TEST(UtilDescompactar, BadOrOversizedInputIsRefused)
{
    EXPECT_THROW(DescompactarTexto("não compactado"), std::runtime_error);
    QByteArray truncado = compactar(QByteArray(1000, 'x'), MAX_WBITS + 16);
    // Removes the 8-byte gzip trailer and the last two bytes of the compressed data, so the stream
    // has no proper end.
    truncado.chop(10);
    EXPECT_THROW(DescompactarTexto(truncado), std::runtime_error);
    // The length is given because the literal contains a zero byte; the header breaks off just
    // after the signature.
    EXPECT_THROW(DescompactarTexto(QByteArray("PK\x03\x04\x00", 5)), std::runtime_error);
    // A small bomb: far more output than the limit allows.
    const QByteArray bomba = compactar(QByteArray(4 * 1024 * 1024, '\0'), MAX_WBITS + 16);
    EXPECT_THROW(DescompactarTexto(bomba, 1024 * 1024), std::runtime_error);
    // The same data passes under the default limit, so the refusal above comes from the limit
    // alone.
    EXPECT_EQ(DescompactarTexto(bomba).size(), 4 * 1024 * 1024);
    // The limit also applies to stored entries, where nothing is inflated: 4096 bytes against
    // 1000.
    EXPECT_THROW(DescompactarTexto(zip(QByteArray(4096, 'a'), false), 1000), std::runtime_error);
}

} // namespace
