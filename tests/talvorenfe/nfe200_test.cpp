/*
 * Generates electronic invoices from an in-memory example entry and checks the XML written, the id
 * returned and the dialogs shown. Each test starts from EntradaExemplo(), changes it where needed
 * and calls GerarNFe, directly or through Gera, which turns the returned id into the path of the
 * file under nfe/arquivos. A result that does not begin with "NFe" is an error text, and no XML is
 * read for it. Layout is compared as plain text, CRLF and indentation included, while values are
 * read back through an XML parser so that escaping is covered too.
 */
#include "talvorenfe/nfe200.h"
#include "talvorenfe/chave.h"

#include "talvorenfe/talvorenfe.h"
#include "tests/talvorenfe/configuracao_ambiente.h"
#include "tests/talvorenfe/nfe200_fixture.h"

#include <QXmlStreamReader>

using namespace tv;

// Fixes the issuer's tax number and state, because both end up in the note's key: MG gives the
// leading 31 and the CNPJ its 14 digits, as the id expected in the first test shows.
class Nfe200Test : public AmbienteTalvore {
protected:
    void SetUp() override
    {
        // Runs before the settings below, so that nothing in the base set-up can replace them.
        AmbienteTalvore::SetUp();
        Configura("CNPJ", "11.222.333/0001-81");
        Configura("UnidadeFederada", "MG");
    }
    // Writes the note; returns the file's text ("" when the call failed).
    QString Gera(const EntradaNFe& e, QString* id = nullptr, bool assinar = false)
    {
        const QString r = GerarNFe(e, assinar);
        // Filled on failure too, so the caller can look at the error text.
        if (id)
            *id = r;
        // A failure comes back as a text such as "Erro 1.10!", from which no file name can be
        // built.
        if (!r.startsWith("NFe"))
            return {};
        return QString::fromUtf8(le(arquivo("nfe/arquivos/" + r + ".xml")));
    }
};

// Compares the whole document with a stored one. The key reads 31 (state), 1105 (year and month),
// 11222333000181 (CNPJ), 55 (model), 001 (series), 000001234 (number), 1 (emission type), 87654321
// (code) and 0 (check digit).
TEST_F(Nfe200Test, DocumentoDoExemploLinhaALinha)
{
    QString id;
    const QString xml = Gera(EntradaExemplo(), &id);
    EXPECT_EQ(id, "NFe31110511222333000181550010000012341876543210");
    QFile esperado(QStringLiteral(ZEL_SOURCE_DIR "/tests/talvorenfe/dados/nfe200_exemplo.xml"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    const QStringList linhasEsperadas = QString::fromUtf8(esperado.readAll()).split("\r\n");
    const QStringList linhas = xml.split("\r\n");
    // Stops at the first line that differs, so the message names the place where the documents
    // part. The loop runs to the shorter length to stay inside both lists; the size check after it
    // catches missing or extra lines at the end.
    for (int i = 0; i < std::min(linhas.size(), linhasEsperadas.size()); ++i)
        ASSERT_EQ(linhas[i], linhasEsperadas[i]) << "linha " << i + 1;
    EXPECT_EQ(linhas.size(), linhasEsperadas.size());
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}


namespace {

// Every element's text by its path ("NFe/infNFe/emit/xFant"), in document order.
QList<QPair<QString, QString>> Elementos(const QString& xml, QString* erro)
{
    // An element is added when it closes, so a child comes before its parent, while elements with
    // the same path keep their order in the file.
    QList<QPair<QString, QString>> saida;
    QXmlStreamReader r(xml);
    QStringList pilha;
    QString texto;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pilha << r.name().toString();
            // Drops the indentation read since the previous tag; without this it would become part
            // of the element's own text.
            texto.clear();
        } else if (r.isCharacters()) {
            // Appended, not assigned, because the reader may deliver one element's text in several
            // pieces.
            texto += r.text();
        } else if (r.isEndElement()) {
            saida.append({pilha.join('/'), texto});
            // Text of a closed child must not leak into its parent, which is left with just what
            // follows its last child.
            texto.clear();
            pilha.removeLast();
        }
    }
    // Malformed XML also ends the loop above, so the error has to be asked for separately. The
    // caller's string is left untouched when there is none.
    if (r.hasError())
        *erro = r.errorString();
    return saida;
}

// The index counts matches of the path from 0. It is lowered only on a matching path, thanks to
// the short-circuit: with 1, the first match compares 1 with 0 and fails, the second compares 0
// with 0 and is returned.
QString Valor(const QList<QPair<QString, QString>>& els, const QString& caminho, int ocorrencia = 0)
{
    for (const auto& e : els)
        if (e.first == caminho && ocorrencia-- == 0)
            return e.second;
    // Differs from the empty string, so a missing element cannot pass for an empty one.
    return QStringLiteral("<ausente>");
}

} // namespace

TEST_F(Nfe200Test, LeituraDoArquivoDevolveOsValoresDaEntrada)
{
    const EntradaNFe e = EntradaExemplo();
    QString erro;
    const auto els = Elementos(Gera(e), &erro);
    // Also stops a failed generation, since the empty text Gera then returns is not a well-formed
    // document.
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QString p = "NFe/infNFe/";
    EXPECT_EQ(Valor(els, p + "emit/xFant"), e.emitente[1]);             // "&" kept, accents kept
    EXPECT_EQ(Valor(els, p + "det/prod/xProd"), e.itens[0][2]);          // quote, "&", "<", ">" and ½
    EXPECT_EQ(Valor(els, p + "det/prod/xProd", 1), e.itens[1][2]);
    EXPECT_EQ(Valor(els, p + "ide/natOp"), e.ide[2]);
    EXPECT_EQ(Valor(els, p + "ide/dEmi"), e.ide[7]);
    EXPECT_EQ(Valor(els, p + "ide/hSaiEnt"), e.ide[14]);
    EXPECT_EQ(Valor(els, p + "dest/email"), e.dest[20]);
    EXPECT_EQ(Valor(els, p + "dest/enderDest/nro"), e.dest[3]);
    // Paths carry no item number, so index 2 means the third det that has a cProd.
    EXPECT_EQ(Valor(els, p + "det/prod/cProd", 2), e.itens[2][0]);
    // The first ISSQN group in the file must belong to the third item; an earlier item writing one
    // would be found here instead.
    EXPECT_EQ(Valor(els, p + "det/imposto/ISSQN/cListServ"), e.itens[2][43]);
    EXPECT_EQ(Valor(els, p + "cobr/dup/nDup", 1), "1234/2");
    // Two entry fields share one element, joined by a single space.
    EXPECT_EQ(Valor(els, p + "infAdic/infCpl"), e.infAdic[1] + " " + e.infAdic[2]);
    EXPECT_EQ(Valor(els, p + "transp/vol/pesoB", 1), "21.250");
}

// Each case alters one copy of the example and searches the XML for fixed fragments. Fragments
// that span lines also pin the order of the elements, and their indentation is part of the match.
TEST_F(Nfe200Test, LinhasFixadasParaEntradasVazias)
{
    struct Caso {
        const char* nome;
        std::function<void(EntradaNFe&)> muda;
        QStringList presentes;
        QStringList ausentes;
    };
    // Some rules the cases fix: a weight of "2,5" is written 2.500; the phone loses its country
    // code and punctuation; a justification is trimmed before it is cut to 256 characters,
    // otherwise its two leading blanks would leave 254; a 40-character reference becomes refECF
    // and a 41-character one refNFe; an ISSQNtot of "" or "0" drops the group while "0.00" keeps
    // it.
    const QList<Caso> casos = {
        {"nro vazio", [](EntradaNFe& e) { e.emitente[3] = ""; }, {"      <nro>0</nro>"}, {}},
        {"dest sem documento", [](EntradaNFe& e) { e.dest[0] = ""; }, {"    <CNPJ></CNPJ>\r\n    <xNome>"}, {"<CPF>"}},
        {"dest com CNPJ", [](EntradaNFe& e) { e.dest[0] = "11.222.333/0001-81"; }, {"    <CNPJ>11222333000181</CNPJ>\r\n    <xNome>"}, {"<CPF>"}},
        {"modFrete vazio", [](EntradaNFe& e) { e.transp[0] = ""; }, {"    <modFrete>0</modFrete>"}, {}},
        {"IE da transportadora \".\"", [](EntradaNFe& e) { e.transp[3] = "."; }, {"      <xNome>Transportes Rapidos</xNome>\r\n      <xEnder>"}, {"<IE></IE>"}},
        {"IE da transportadora vazia", [](EntradaNFe& e) { e.transp[3] = ""; }, {"      <IE></IE>"}, {}},
        {"ISSQNtot \"0\"", [](EntradaNFe& e) { e.total[14] = "0"; }, {}, {"<ISSQNtot>"}},
        {"ISSQNtot vazio", [](EntradaNFe& e) { e.total[14] = ""; }, {}, {"<ISSQNtot>"}},
        {"ISSQNtot \"0.00\"", [](EntradaNFe& e) { e.total[14] = "0.00"; }, {"    <ISSQNtot>\r\n     <vServ>0.00</vServ>"}, {}},
        {"infAdic em branco", [](EntradaNFe& e) { for (QString& s : e.infAdic) s = " "; }, {"   <infAdic>\r\n   </infAdic>"}, {"<infCpl>", "<infAdFisco>"}},
        {"sem cobrança", [](EntradaNFe& e) { e.cobr[0] = ""; e.cobr[3] = ""; }, {}, {"<cobr>", "<fat>", "<dup>"}},
        {"sem volumes", [](EntradaNFe& e) { for (int i = 9; i <= 14; ++i) e.transp[i] = ""; }, {}, {"<vol>"}},
        {"um volume", [](EntradaNFe& e) { e.transp[9] = "1"; e.transp[10] = ""; e.transp[13] = ""; e.transp[14] = "2,5"; },
         {"     <vol>\r\n      <qVol>1</qVol>\r\n      <pesoB>2.500</pesoB>\r\n     </vol>"}, {}},
        {"fone do emitente", [](EntradaNFe& e) { e.emitente[9] = "+55 (31) 3222-0000"; }, {"      <fone>3132220000</fone>"}, {}},
        {"referência a cupom de 40", [](EntradaNFe& e) { e.ide[13] = QString(40, '1'); e.ide[17] = "2D"; e.ide[18] = "001"; },
         {"     <NFref>\r\n      <refECF>\r\n        <mod>2D</mod>\r\n        <nECF>001</nECF>\r\n        <nCOO>" + QString(40, '1') + "</nCOO>\r\n      </refECF>\r\n     </NFref>\r\n    <tpImp>"},
         {"<refNFe>"}},
        {"referência a NF-e de 41", [](EntradaNFe& e) { e.ide[13] = QString(41, '3'); },
         {"     <NFref>\r\n      <refNFe>" + QString(41, '3') + "</refNFe>\r\n     </NFref>"}, {"<refECF>"}},
        {"modelo 055", [](EntradaNFe& e) { e.ide[4] = "055"; }, {"    <mod>055</mod>", "Id=\"NFe3111051122233300018155001"}, {}},
        {"contingência e justificativa", [](EntradaNFe& e) { e.ide[15] = "2011-05-17T10:00:00"; e.ide[16] = "  " + QString(300, 'j'); },
         {"    <verProc>2.00</verProc>\r\n    <dhCont>2011-05-17T10:00:00</dhCont>\r\n    <xJust>" + QString(256, 'j') + "</xJust>\r\n   </ide>"}, {}},
        {"IM traz CNAE", [](EntradaNFe& e) { e.emitente[11] = "12.345"; e.emitente[12] = "4744-0/01"; e.emitente[13] = "123"; },
         {"    <IE>0623079040081</IE>\r\n    <IEST>123</IEST>\r\n    <IM>12345</IM>\r\n    <CNAE>4744001</CNAE>\r\n    <CRT>3</CRT>"}, {}},
        {"retirada", [](EntradaNFe& e) { e.dest[21] = ""; e.dest[22] = "Rua X"; e.dest[23] = "5"; e.dest[24] = "fundos"; e.dest[28] = "SP"; },
         {"     <retirada>\r\n       <CNPJ></CNPJ>\r\n      <xLgr>Rua X</xLgr>\r\n      <nro>5</nro>\r\n      <xCpl>fundos</xCpl>\r\n        <xBairro></xBairro>"}, {}},
        {"exporta e compra", [](EntradaNFe& e) { e.dest[15] = "SP"; e.dest[16] = "Santos"; e.dest[17] = "Empenho 1"; e.dest[18] = "P-9"; e.dest[19] = "C-2"; },
         {"   </infAdic>\r\n  <exporta>\r\n   <UFEmbarq>SP</UFEmbarq>\r\n   <xLocEmbarq>Santos</xLocEmbarq>\r\n  </exporta>\r\n  <compra>\r\n   <xNEmp>Empenho 1</xNEmp>\r\n   <xPed>P-9</xPed>\r\n   <xCont>C-2</xCont>\r\n  </compra>\r\n </infNFe>"}, {}},
        {"texto que tenta sair do elemento", [](EntradaNFe& e) { e.emitente[1] = "X</xFant><CNPJ>1</CNPJ><xFant>"; },
         {"    <xFant>X&lt;/xFant&gt;&lt;CNPJ&gt;1&lt;/CNPJ&gt;&lt;xFant&gt;</xFant>"}, {}},
        {"lista sem o último separador", [](EntradaNFe& e) { e.cobr[3] = "1;2"; e.cobr[4] = "2011-06-01;2011-07-01"; e.cobr[5] = "1;2"; e.transp[14] = "1;2"; },
         {"     <nDup>2</nDup>\r\n     <dVenc>2011-07-01</dVenc>\r\n     <vDup>2.00</vDup>\r\n    </dup>\r\n   </cobr>",
          "      <pesoB>2.000</pesoB>\r\n     </vol>\r\n   </transp>"}, {}},
    };
    for (const Caso& c : casos) {
        // A fresh entry per case keeps one change from reaching the next.
        EntradaNFe e = EntradaExemplo();
        c.muda(e);
        const QString xml = Gera(e);
        // Without this stop, an empty text would satisfy every check for an absent fragment.
        ASSERT_FALSE(xml.isEmpty()) << c.nome;
        for (const QString& s : c.presentes)
            EXPECT_TRUE(xml.contains(s)) << c.nome << ": falta " << s.toStdString();
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(xml.contains(s)) << c.nome << ": sobra " << s.toStdString();
    }
    // The list is not cleared between cases, so one check covers them all.
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}

TEST_F(Nfe200Test, SemUFNaConfiguracaoChaveEEmitenteNoMesmoEstado)
{
    // Without the setting the note is of BA, and so is its key.
    registro().apagaValor(ChaveTalvore, "UnidadeFederada");
    QString id;
    const QString xml = Gera(EntradaExemplo(), &id);
    EXPECT_TRUE(id.startsWith("NFe29")) << id.toStdString();
    EXPECT_TRUE(xml.contains("    <cUF>29</cUF>"));
    EXPECT_TRUE(xml.contains("      <UF>BA</UF>\r\n      <CEP>"));
    // The check digit is recomputed from the 43 digits after "NFe" and must equal the last one, so
    // the changed state has to be in the key before the digit is worked out.
    EXPECT_EQ(CalculaDV(id.mid(3, 43)), id.right(1));
}

// Signing is requested in every case, so the empty call list shows that the failure comes before
// the gateway is reached.
TEST_F(Nfe200Test, FalhasTerminamComErro110SemArquivo)
{
    struct Caso { const char* nome; std::function<void(EntradaNFe&)> muda; QString mensagem; };
    // Out-of-range integers get the same message as unreadable ones: 99999999999 does not fit in
    // 32 bits. A decimal comma is refused in this tax rate, although the volume weight in the test
    // above accepts it. Short blocks are reported with their actual and expected sizes.
    const QList<Caso> casos = {
        {"cNF não inteiro", [](EntradaNFe& e) { e.ide[1] = "12a"; }, "'12a' não é um valor inteiro válido"},
        {"nNF vazio", [](EntradaNFe& e) { e.ide[6] = ""; }, "'' não é um valor inteiro válido"},
        {"série grande demais", [](EntradaNFe& e) { e.ide[5] = "99999999999"; }, "'99999999999' não é um valor inteiro válido"},
        {"Ide curto", [](EntradaNFe& e) { e.ide.removeLast(); }, "O bloco Ide tem 18 posições; são esperadas 19."},
        {"item curto", [](EntradaNFe& e) { e.itens[1].resize(82); }, "O bloco Itens tem 82 posições; são esperadas 83."},
        {"pRedBC do ICMS90 com vírgula", [](EntradaNFe& e) { e.itens[0][18] = "90"; e.itens[0][52] = "12,5"; }, "'12,5' não é um valor numérico válido"},
        {"frete ilegível", [](EntradaNFe& e) { e.itens[0][14] = "abc"; }, "'abc' não é um valor numérico válido"},
    };
    for (const Caso& c : casos) {
        // Makes the last dialog belong to the current case.
        dialogos.mostrados.clear();
        EntradaNFe e = EntradaExemplo();
        c.muda(e);
        EXPECT_EQ(GerarNFe(e, true), "Erro 1.10!") << c.nome;
        // Guards the last() below, which needs a non-empty list.
        ASSERT_FALSE(dialogos.mostrados.isEmpty()) << c.nome;
        EXPECT_EQ(dialogos.mostrados.last().texto, "Erro inesperado ao gerar NF-e.\r" + c.mensagem) << c.nome;
        // No case leaves a file behind, so the folder needs no emptying between cases.
        EXPECT_TRUE(QDir(arquivo("nfe/arquivos")).entryList(QDir::Files).isEmpty()) << c.nome;
        EXPECT_TRUE(chamadas().isEmpty()) << c.nome;
    }
}

TEST_F(Nfe200Test, AssinaturaPedidaChamaOGatewayEFalhaSemAssinatura)
{
    QString id;
    Gera(EntradaExemplo(), &id, true);
    const QString nfe = arquivo("nfe/arquivos/" + id + ".xml");
    // Comparing the full list also proves that the gateway is called just once.
    EXPECT_EQ(chamadas(), QStringList{"AssinarXML|" + nfe + "|xxx|infNFe"});
    EXPECT_EQ(le(arquivo("nfe/arquivos/assinado/" + id + "-assinado.xml")), le(nfe));

    // A failed signing is shown and is the call's failure; no stale signed copy is left.
    qputenv("TV_GATEWAY_FALHA_AssinarXML", "sem certificado");
    dialogos.mostrados.clear();
    // The same entry yields the same key, so the signed copy from the first run lies exactly where
    // this run would put its own; its absence below shows that it was removed.
    EXPECT_EQ(GerarNFe(EntradaExemplo(), true), "Erro 1.10!");
    EXPECT_EQ(dialogos.textos(), QStringList{"Erro 96 - AssinarXMLNFe.\rsem certificado\r" + nfe});
    EXPECT_FALSE(QFile::exists(arquivo("nfe/arquivos/assinado/" + id + "-assinado.xml")));
}
