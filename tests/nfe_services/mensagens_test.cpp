/*
 * Checks the XML that request classes build for the NF-e web services and the fields that answer
 * classes read back. The Mensagens tests fill a request's fields, call GerarXML, then inspect the
 * text left in Gerador.ArquivoFormatoXML and, for rejected input, the messages in
 * Gerador.ListaDeAlertas. The Respostas tests go the other way: the answer text goes into
 * Leitor.Arquivo first, then LerXML or LerXml parses it into fields and lists. Each test builds
 * its own objects, so no test depends on another. List sizes are mostly checked with ASSERT before
 * indexing, so a short list ends the test instead of reading past the end.
 */
#include "nfe_services/mensagens.h"
#include "nfe_services/retornos.h"
#include "nfe_services/retornos_extra.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {
// Joins the alerts into one text, so a test can look for a message with contains() whatever its
// position or the number of other alerts.
QString Alertas(const TGerador& g) { return g.ListaDeAlertas.join('\n'); }
}

TEST(Mensagens, StatusDoServico)
{
    TConsStatServ m;
    m.tpAmb = taHomologacao;
    m.cUF = 35;
    m.Versao = "4.00";
    EXPECT_TRUE(m.GerarXML());
    // The whole string is compared, so element order, the namespace and the absence of whitespace
    // are all fixed here. A change to any of them fails this test.
    EXPECT_EQ(m.Gerador.ArquivoFormatoXML,
              "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    EXPECT_TRUE(m.ObterNomeArquivo().endsWith("-ped-sta.xml"));
    // The suffix -ped-sta.xml has 12 characters, which leaves a stem of exactly 14.
    EXPECT_EQ(m.ObterNomeArquivo().size(), 14 + 12);
}

TEST(Mensagens, Inutilizacao)
{
    TinutNFe m;
    m.Versao = "4.00";
    m.cUF = 35;
    m.ano = 2015;
    m.CNPJ = "11.222.333/0001-81";
    m.modelo = 55;
    m.serie = 1;
    m.nNFIni = 10;
    m.nNFFin = 20;
    m.xJust = "Numeracao pulada por falha no sistema";
    EXPECT_TRUE(m.GerarXML()) << Alertas(m.Gerador).toStdString();
    // The ID is "ID" followed by fixed-width fields: cUF 35, year 15, CNPJ 11222333000181, model
    // 55, series 001, first number 000000010 and last number 000000020. That gives
    // 2+2+2+14+2+3+9+9 = 43 characters. The punctuation typed in the CNPJ has to be removed first,
    // or the widths would not add up.
    EXPECT_EQ(m.ID, "ID3515112223330001815500100000001000000002" "0");
    EXPECT_EQ(m.ID.size(), 43);
    // GerarXML changes the object: the year 2015 is reduced to two digits and stored back in the
    // field, so callers see 15 afterwards.
    EXPECT_EQ(m.ano, 15);
    // mid(2) drops the "ID" prefix, so the file name starts with the 41 digits.
    EXPECT_EQ(m.ObterNomeArquivo(), m.ID.mid(2) + "-ped-inu.xml");
    EXPECT_TRUE(m.Gerador.ArquivoFormatoXML.contains("<ano>15</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"));

    TinutNFe curto;
    curto.Versao = "4.00";
    curto.cUF = 35;
    curto.ano = 15;
    // Eleven digits where the ID needs fourteen: the ID comes out three characters short, 40
    // instead of 43, and that is reported as an invalid ID. The reversed range, 20 to 10, adds a
    // second alert, which shows that checking goes on after the first problem.
    curto.CNPJ = "12345678909";
    curto.modelo = 55;
    curto.serie = 1;
    curto.nNFIni = 20;
    curto.nNFFin = 10;
    curto.xJust = "Numeracao pulada por falha no sistema";
    EXPECT_FALSE(curto.GerarXML());
    EXPECT_EQ(curto.ID.size(), 40);
    EXPECT_TRUE(Alertas(curto.Gerador).contains("ID de inutilização inválido"));
    EXPECT_TRUE(Alertas(curto.Gerador).contains("O numero final não pode ser menor que o inicial"));
    // Even when GerarXML returns false the XML is complete up to its closing tags. The return
    // value, not the presence of text, tells whether the request passed its checks.
    EXPECT_TRUE(curto.Gerador.ArquivoFormatoXML.endsWith("</infInut></inutNFe>"));

    // A procInutNFe file: request values from infInut, protocol from retInutNFe.
    const QString proc = "<procInutNFe versao=\"4.00\"><inutNFe versao=\"4.00\"><infInut Id=\"" + m.ID +
                         "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>15</ano><CNPJ>11222333000181"
                         "</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin><xJust>Numeracao "
                         "pulada</xJust></infInut></inutNFe><retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
                         "<cStat>102</cStat><xMotivo>Inutilizacao homologada</xMotivo><cUF>35</cUF>"
                         "<dhRecbto>2024-03-15T10:00:00-03:00</dhRecbto><nProt>135240000000777</nProt></infInut>"
                         "</retInutNFe></procInutNFe>";
    TinutNFe lido;
    // Both halves hold an infInut with tpAmb and cUF, so the reader must keep request and answer
    // apart. The answer part here has neither Id nor xJust, yet RetInutNFe ends up with both,
    // taken from the request half.
    ASSERT_TRUE(lido.LerXMLFromString(proc));
    EXPECT_EQ(lido.ID, m.ID);
    EXPECT_EQ(lido.nNFFin, 20);
    EXPECT_EQ(lido.RetInutNFe.cStat, 102);
    EXPECT_EQ(lido.RetInutNFe.nProt, "135240000000777");
    EXPECT_EQ(lido.RetInutNFe.Id, m.ID);
    EXPECT_EQ(lido.RetInutNFe.xJust, "Numeracao pulada");
}

TEST(Mensagens, ConsultaCadastroPrioridade)
{
    struct Caso { const char* ie; const char* cnpj; const char* cpf; const char* esperado; };
    // Each row removes the strongest remaining identifier: IE wins over CNPJ, and CNPJ over CPF.
    // With none set, infCons closes right after UF.
    const Caso casos[] = {
        {"110042490114", "11222333000181", "12345678909", "<IE>110042490114</IE>"},
        {"", "11222333000181", "12345678909", "<CNPJ>11222333000181</CNPJ>"},
        {"", "", "12345678909", "<CPF>12345678909</CPF>"},
        {"", "", "", "<UF>SP</UF></infCons>"},
    };
    for (const Caso& c : casos) {
        TConsCad m;
        m.Versao = "2.00";
        m.UF = "SP";
        m.IE = c.ie;
        m.CNPJ = c.cnpj;
        m.CPF = c.cpf;
        m.GerarXML();
        const QString x = m.Gerador.ArquivoFormatoXML;
        EXPECT_TRUE(x.startsWith("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                                 "<xServ>CONS-CAD</xServ><UF>SP</UF>")) << x.toStdString();
        EXPECT_TRUE(x.contains(c.esperado)) << x.toStdString();
        // Counts the three identifier tags together, so a lower-priority one written beside the
        // chosen one would fail. The last row expects none and is recognised by its expected text
        // starting with the UF tag.
        EXPECT_EQ(x.count("<IE>") + x.count("<CNPJ>") + x.count("<CPF>"), QString(c.esperado).startsWith("<UF>") ? 0 : 1);
    }
}

TEST(Mensagens, DistribuicaoEDownload)
{
    TDistDFeInt d;
    d.Versao = "1.01";
    d.tpAmb = taHomologacao;
    d.CNPJCPF = "11222333000181";
    // NSU and chNFe are both filled to show that NSU takes precedence: "123" is padded to 15
    // digits inside consNSU and the key is left out. cUFAutor was never set, so its element is
    // omitted too.
    d.NSU = "123";
    d.chNFe = "35240311222333000181550010000012341123456780";
    d.GerarXML();
    QString x = d.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(x.startsWith("<nfeDadosMsg><distDFeInt "));
    EXPECT_TRUE(x.contains("<consNSU><NSU>000000000000123</NSU></consNSU>"));
    EXPECT_FALSE(x.contains("consChNFe"));
    EXPECT_FALSE(x.contains("cUFAutor"));
    TDistDFeInt vazio;
    vazio.CNPJCPF = "11222333000181";
    vazio.cUFAutor = 35;
    vazio.GerarXML();
    x = vazio.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(x.contains("<cUFAutor>35</cUFAutor>"));
    // With neither NSU nor key, the request falls back to distNSU, and an unset ultNSU goes out as
    // fifteen zeros.
    EXPECT_TRUE(x.contains("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"));
    // An NSU has up to 15 digits: values beyond 32 bits go out whole; one that does not fit, or is
    // not a number, goes out as zero.
    struct Caso { const char* ultNSU; const char* enviado; };
    // 3000000000 lies above the signed 32-bit limit of 2147483647 but below the unsigned one,
    // while 99999999999 exceeds both. Surrounding spaces are trimmed before the check, and
    // existing leading zeros do not change the width. 1000000000000000 has 16 digits, one too
    // many, so it becomes zero rather than being cut.
    const Caso casos[] = {
        {"99999999999", "000099999999999"},
        {"3000000000", "000003000000000"},
        {" 999999999999999 ", "999999999999999"},
        {"000000000000042", "000000000000042"},
        {"1000000000000000", "000000000000000"},
        {"-5", "000000000000000"},
        {"12a", "000000000000000"},
    };
    for (const Caso& c : casos) {
        TDistDFeInt grande;
        grande.CNPJCPF = "11222333000181";
        grande.ultNSU = c.ultNSU;
        grande.GerarXML();
        EXPECT_TRUE(grande.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<ultNSU>%1</ultNSU>").arg(c.enviado)))
            << c.ultNSU << ": " << grande.Gerador.ArquivoFormatoXML.toStdString();
    }

    TDownloadNFe dl;
    dl.CNPJ = "11222333000181";
    dl.Versao = "1.00";
    // An empty key list breaks the minimum of one, so generation reports failure.
    EXPECT_FALSE(dl.GerarXML());
    EXPECT_TRUE(Alertas(dl.Gerador).contains("Número de ocorrências menor que o mínimo permitido - Mínimo 1"));
    TDownloadNFe onze;
    onze.CNPJ = "11222333000181";
    // Each key is one digit repeated 44 times. The eleventh wraps round to '0' and equals the
    // first, so the count of 11 below also shows that neither duplicates nor keys over the limit
    // of 10 are dropped; the excess only raises an alert.
    for (int i = 0; i < 11; ++i)
        onze.Chaves.Add().chNFe = QString(44, QChar('0' + i % 10));
    EXPECT_FALSE(onze.GerarXML());
    EXPECT_EQ(onze.Gerador.ArquivoFormatoXML.count("<chNFe>"), 11);
    EXPECT_TRUE(Alertas(onze.Gerador).contains("Número de ocorrências maior que o máximo permitido - Máximo 10"));

    TConsNFeDest dest;
    dest.CNPJ = "11222333000181";
    dest.GerarXML();
    // Here an unset ultNSU is written as a single 0, without the 15-digit padding used by
    // TDistDFeInt.
    EXPECT_TRUE(dest.Gerador.ArquivoFormatoXML.contains("<ultNSU>0</ultNSU>"));

    TAdmCSCNFCe csc;
    // The operation decides whether the dadosCsc group is written: requesting a new code leaves it
    // out, while revoking one includes it, with idCsc 2 padded to six digits.
    csc.indOP = ioNovoCSC;
    csc.raizCNPJ = "11222333";
    csc.GerarXML();
    EXPECT_FALSE(csc.Gerador.ArquivoFormatoXML.contains("dadosCsc"));
    csc.indOP = ioRevogaCSC;
    csc.idCsc = 2;
    csc.codigoCsc = "0123456789ABCDEF";
    csc.GerarXML();
    EXPECT_TRUE(csc.Gerador.ArquivoFormatoXML.contains("<dadosCsc><idCsc>000002</idCsc>"));
}

TEST(Respostas, ReciboComProtocolos)
{
    // arg() replaces every %1 at once, so n marks the key, the seconds and the protocol number
    // together. It must stay a single digit, or the time would no longer be valid.
    auto prot = [](int n) {
        return QString("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>CHAVE%1</chNFe>"
                       "<dhRecbto>2024-03-15T10:00:0%1-03:00</dhRecbto><nProt>13524000000000%1</nProt>"
                       "<cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protNFe>").arg(n);
    };
    TRetConsReciNFe r;
    r.Leitor.Arquivo = "<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><nRec>351000000000001</nRec><cStat>104</cStat>"
                       "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" + prot(1) + prot(2) + prot(3) +
                       "</retConsReciNFe>";
    ASSERT_TRUE(r.LerXML());
    ASSERT_EQ(r.ProtNFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.ProtNFe[i].chNFe, QString("CHAVE%1").arg(i + 1));
        // The original protNFe text is kept exactly, attributes included, for each protocol
        // separately.
        EXPECT_EQ(r.ProtNFe[i].XMLprotNFe, prot(i + 1));
        EXPECT_EQ(r.ProtNFe[i].tpAmb, taHomologacao);
    }
    TRetConsReciNFe p;
    // The protocol list is filled for status 104 but not for 105, even though this answer contains
    // a protNFe. Parsing still succeeds; a wrong root element, as below, is what makes LerXML
    // return false.
    p.Leitor.Arquivo = "<retConsReciNFe><cStat>105</cStat>" + prot(1) + "</retConsReciNFe>";
    ASSERT_TRUE(p.LerXML());
    EXPECT_EQ(p.ProtNFe.Count(), 0);
    TRetConsReciNFe errado;
    errado.Leitor.Arquivo = "<outro/>";
    EXPECT_FALSE(errado.LerXML());
}

TEST(Respostas, SituacaoCancelada)
{
    // One template with only the outer status left open, so the two runs differ in nothing but
    // that value. The nested cStat values 100, 101, 135 and 136 must not be mistaken for it.
    const QString base = "<retConsSitNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>%1</cStat><xMotivo>x</xMotivo>"
                         "<chNFe>K</chNFe><protNFe versao=\"4.00\"><infProt><nProt>135000000000001</nProt>"
                         "<cStat>100</cStat></infProt></protNFe><retCancNFe><infCanc><cStat>101</cStat>"
                         "<nProt>135000000000002</nProt><chNFe>K</chNFe></infCanc></retCancNFe>"
                         "<procEventoNFe versao=\"1.00\"><retEvento><infEvento><cStat>135</cStat></infEvento></retEvento></procEventoNFe>"
                         "<procEventoNFe versao=\"1.00\"><retEvento><infEvento><cStat>136</cStat></infEvento></retEvento></procEventoNFe>"
                         "</retConsSitNFe>";
    TRetConsSitNFe r;
    r.Leitor.Arquivo = base.arg(101);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.protNFe.nProt, "135000000000001");
    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(r.retCancNFe.nProt, "135000000000002");
    EXPECT_EQ(r.retCancNFe.chNFE, "K");
    ASSERT_EQ(r.procEventoNFe->Count(), 2);
    // The second event has to carry its own status, 136, and not repeat the 135 of the first.
    EXPECT_EQ((*r.procEventoNFe)[1].RetEventoNFe.retEvento[0].RetInfEvento.cStat, 136);
    TRetConsSitNFe s;
    s.Leitor.Arquivo = base.arg(217);
    ASSERT_TRUE(s.LerXml());
    // With status 217 the same protocol and cancellation blocks are ignored: the fields keep their
    // empty and zero defaults, although LerXml returns true.
    EXPECT_TRUE(s.protNFe.nProt.isEmpty());
    EXPECT_EQ(s.retCancNFe.cStat, 0);
}

TEST(Respostas, CadastroDownloadECSC)
{
    TRetConsCad c;
    c.Leitor.Arquivo = "<retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>111</cStat><UF>SP</UF>"
                       "<infCad><IE>1</IE><CNPJ>1222333000181</CNPJ><xNome>A</xNome><dIniAtiv>2001-02-03</dIniAtiv></infCad>"
                       "<infCad><IE>2</IE><CNPJ>11444777000161</CNPJ><xNome>B</xNome></infCad></infCons></retConsCad>";
    ASSERT_TRUE(c.LerXML());
    ASSERT_EQ(c.InfCad.Count(), 2);
    // The answer gives 13 digits, and the reader restores the leading zero to reach 14.
    EXPECT_EQ(c.InfCad[0].CNPJ, "01222333000181");
    EXPECT_EQ(c.InfCad[0].dIniAtiv.date(), QDate(2001, 2, 3));
    // The CNPJ on the answer object itself ends up as that of the last infCad read.
    EXPECT_EQ(c.CNPJ, "11444777000161");
    TRetConsCad nada;
    nada.Leitor.Arquivo = "<retConsCad><infCons><cStat>259</cStat></infCons></retConsCad>";
    ASSERT_TRUE(nada.LerXML());
    // An answer without any infCad still yields one entry, so Count() alone does not show that a
    // taxpayer was found.
    EXPECT_EQ(nada.InfCad.Count(), 1);

    const QByteArray nfe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\">"
                           "<ide><dhEmi>2024-03-10T10:20:30-03:00</dhEmi></ide></infNFe></NFe></nfeProc>";
    TRetDownloadNFe d;
    d.Leitor.Arquivo = "<retDownloadNFe versao=\"1.00\"><cStat>139</cStat><retNFe><chNFe>K</chNFe><cStat>140</cStat>"
                       "<procNFeZip>" + QString::fromLatin1(nfetest::Gzip(nfe).toBase64()) + "</procNFeZip></retNFe>"
                       "</retDownloadNFe>";
    ASSERT_TRUE(d.LerXml());
    ASSERT_EQ(d.retNFe.Count(), 1);
    EXPECT_EQ(d.retNFe[0].dhEmi, QDateTime(QDate(2024, 3, 10), QTime(10, 20, 30), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_TRUE(d.retNFe[0].procNFe.startsWith("<nfeProc versao=\"4.00\">"));
    // NFeZip holds the unpacked text after Base64 and gzip are undone, XML declaration included,
    // whereas procNFe starts directly at nfeProc.
    EXPECT_EQ(d.retNFe[0].NFeZip, QString::fromLatin1(nfe));

    const QByteArray protZip = "<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe>";
    const QByteArray nfeSolta = "<NFe><infNFe versao=\"4.00\" Id=\"NFeK\"><ide><dhEmi>2024-03-10T10:20:30</dhEmi></ide></infNFe></NFe>";
    TRetDownloadNFe g;
    g.Leitor.Arquivo = "<retDownloadNFe><retNFe><chNFe>K</chNFe><procNFeGrupoZip><NFeZip>" +
                       QString::fromLatin1(nfetest::Gzip(nfeSolta).toBase64()) + "</NFeZip><protNFeZip>" +
                       QString::fromLatin1(nfetest::Gzip(protZip).toBase64()) +
                       "</protNFeZip></procNFeGrupoZip></retNFe></retDownloadNFe>";
    ASSERT_TRUE(g.LerXml());
    // When invoice and protocol arrive as separate compressed parts, they are joined in that order
    // inside a new nfeProc element, each part's text unchanged.
    EXPECT_EQ(g.retNFe[0].procNFe, "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                                       QString::fromLatin1(nfeSolta) + QString::fromLatin1(protZip) + "</nfeProc>");

    // A document without its emission time is reported on its item; the answer and the
    // documents after it are still read.
    TRetDownloadNFe semData;
    semData.Leitor.Arquivo = "<retDownloadNFe><cStat>139</cStat><retNFe><chNFe>K</chNFe><cStat>140</cStat><procNFe><nfeProc/></procNFe>"
                             "</retNFe><retNFe><chNFe>L</chNFe><cStat>140</cStat><procNFe><nfeProc><ide><dhEmi>"
                             "2024-03-10T10:20:30</dhEmi></ide></nfeProc></procNFe></retNFe></retDownloadNFe>";
    EXPECT_TRUE(semData.LerXml());
    EXPECT_EQ(semData.cStat, 139);
    ASSERT_EQ(semData.retNFe.Count(), 2);
    EXPECT_EQ(semData.retNFe[0].chNFe, "K");
    EXPECT_EQ(semData.retNFe[0].Erro, QStringLiteral("Data de emissão inválida"));
    EXPECT_FALSE(semData.retNFe[0].dhEmi.isValid());
    EXPECT_EQ(semData.retNFe[1].chNFe, "L");
    EXPECT_TRUE(semData.retNFe[1].Erro.isEmpty());
    // This dhEmi has no UTC offset, so it is compared as local time, unlike the -03:00 value
    // above.
    EXPECT_EQ(semData.retNFe[1].dhEmi, QDateTime(QDate(2024, 3, 10), QTime(10, 20, 30)));

    TRetAdmCSCNFCe csc;
    csc.Leitor.Arquivo = "<retAdmCscNFCe><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
                         "<dadosCsc><idCsc>1</idCsc><codigoCsc>A</codigoCsc></dadosCsc>"
                         "<dadosCsc><idCsc>2</idCsc><codigoCsc>B</codigoCsc></dadosCsc></retAdmCscNFCe>";
    ASSERT_TRUE(csc.LerXml());
    ASSERT_EQ(csc.dadosCsc.Count(), 2);
    EXPECT_EQ(csc.dadosCsc[1].idCsc, 2);
}

TEST(Respostas, StatusLoteEDestinadas)
{
    TRetConsStatServ st;
    st.Leitor.Arquivo = "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><cStat>107</cStat>"
                        "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T10:00:00-03:00</dhRecbto>"
                        "<tMed>1</tMed></retConsStatServ>";
    ASSERT_TRUE(st.LerXml());
    EXPECT_EQ(st.versao, "4.00");
    EXPECT_EQ(st.cStat, 107);
    EXPECT_EQ(st.dhRecbto, QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::OffsetFromUTC, -3 * 3600));
    // dhRetorno is absent from the answer, and a missing date stays an invalid QDateTime rather
    // than causing a failure.
    EXPECT_FALSE(st.dhRetorno.isValid());

    TretEnvNFe env;
    env.Leitor.Arquivo = "<retEnviNFe versao=\"4.00\"><cStat>103</cStat><infRec><nRec>351000000000001</nRec>"
                         "<tMed>2</tMed></infRec></retEnviNFe>";
    ASSERT_TRUE(env.LerXml());
    EXPECT_EQ(env.infRec.nRec, "351000000000001");
    EXPECT_EQ(env.infRec.tMed, 2);

    TRetConsNFeDest d;
    d.Leitor.Arquivo = "<retConsNFeDest versao=\"1.01\"><cStat>138</cStat><indCont>1</indCont><ultNSU>000000000000009</ultNSU>"
                       "<ret><resCCe NSU=\"9\"><chNFe>K</chNFe><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento>"
                       "<xCorrecao>Texto</xCorrecao></resCCe></ret></retConsNFeDest>";
    ASSERT_TRUE(d.LerXml());
    EXPECT_EQ(d.indCont, icPossuiMaisDocumentos);
    EXPECT_EQ(d.ultNSU, "000000000000009");
    ASSERT_EQ(d.ret.Count(), 1);
    EXPECT_EQ(d.ret[0].resCCe.NSU, "9");
    EXPECT_EQ(d.ret[0].resCCe.nSeqEvento, 2);
    // A ret item has room for three kinds of summary, but only the one present in the XML is
    // filled. An empty chNFe marks the others as unused.
    EXPECT_TRUE(d.ret[0].resNFe.chNFe.isEmpty());
    EXPECT_TRUE(d.ret[0].resCanc.chNFe.isEmpty());
}
