#include "nfe_services/cce_nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/support/fuso_teste.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace eventos_test {

const QString K = QStringLiteral("35240311222333000181550010000012341123456781");

QString Valida(QString k)
{
    // Replaces the check digit so the key passes ValidarChaveAcesso.
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += k.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    k[43] = QChar('0' + ((r == 0 || r == 1) ? 0 : 11 - r));
    return k;
}

TEST(EventoNFe, CancelamentoIdDescricaoEOrgaoDaChave)
{
    const QString chave = Valida(K);
    TEventoNFe ev;
    ev.Versao = "1.00";
    ev.idLote = 1;
    TInfEvento& e = ev.Evento.Add().InfEvento;
    e.chNFe = chave;
    e.CNPJ = "11.222.333/0001-81";
    e.tpEvento = teCancelamento;
    e.nSeqEvento = 1;
    e.tpAmb = taHomologacao;
    e.dhEvento = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
    e.SetversaoEvento("9.99");
    e.detEvento.nProt = "135240000000001";
    e.detEvento.xJust = "Pedido cancelado pelo cliente";
    EXPECT_TRUE(ev.GerarXML()) << ev.Gerador.ListaDeAlertas.join('\n').toStdString();
    const QString xml = ev.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(e.id, "ID110111" + chave + "01");
    EXPECT_EQ(e.id.size(), 54);
    EXPECT_TRUE(xml.contains("<infEvento Id=\"ID110111" + chave + "01\">"));
    EXPECT_TRUE(xml.contains("<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(xml.contains("<dhEvento>2024-03-15T14:05:09"));
    EXPECT_TRUE(xml.contains("<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"));
    EXPECT_TRUE(xml.contains("<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
                             "<xJust>Pedido cancelado pelo cliente</xJust></detEvento>"));
    EXPECT_EQ(ev.ObterNomeArquivo(teCancelamento), "1-can-eve.xml");
    EXPECT_THROW(ev.ObterNomeArquivo(teEncerramento), EventoException);

    e.chNFe = "AB" + chave.mid(2);
    try {
        ev.GerarXML();
        FAIL() << "gerou sem órgão";
    } catch (const EventoException& x) {
        EXPECT_EQ(x.Message(), "Campo cOrgao não informado");
    }
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teGTV), "Não Definido");
    TInfEvento gtv;
    gtv.tpEvento = teGTV;
    EXPECT_THROW(gtv.DescEvento(), EventoException);

    // Sequence 100 gives 55 characters; nSeqEvento above its size is an alert.
    e.chNFe = chave;
    e.nSeqEvento = 100;
    EXPECT_FALSE(ev.GerarXML());
    EXPECT_EQ(e.id.size(), 55);
}

TEST(EventoNFe, NomeDoArquivoComChaveLidaFicaNaPasta)
{
    TEventoNFe ev;
    ev.Evento.Add().InfEvento.chNFe = "../../etc/passwd";
    EXPECT_EQ(ev.ObterNomeArquivo(teEPECNFe), "etcpasswd-ped-epec.xml");
}

TEST(EventoNFe, LeProcEventoComAssinaturaERetorno)
{
    const QString chave = Valida(K);
    const QString proc =
        "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110" + chave + "02\">"
        "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave + "</chNFe>"
        "<dhEvento>2024-03-15T14:05:09-03:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento>"
        "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
        "<xCorrecao>Corrigir o endereco de entrega</xCorrecao></detEvento></infEvento>"
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID110110" + chave +
        "02\"><DigestValue>DIG=</DigestValue></Reference></SignedInfo><SignatureValue>SIG=</SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate>CERT</X509Certificate></X509Data></KeyInfo></Signature></evento>"
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID135240000000099\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave + "</chNFe>"
        "<tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento><CPFDest>12345678909</CPFDest>"
        "<dhRegEvento>2024-03-15T14:06:00-03:00</dhRegEvento><nProt>135240000000099</nProt></infEvento></retEvento>"
        "</procEventoNFe>";
    TEventoNFe ev;
    ASSERT_TRUE(ev.LerXMLFromString(proc));
    ASSERT_EQ(ev.Evento.Count(), 1);
    const TInfEventoCollectionItem& it = ev.Evento[0];
    EXPECT_EQ(it.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(it.InfEvento.nSeqEvento, 2);
    EXPECT_EQ(it.InfEvento.detEvento.xCorrecao, "Corrigir o endereco de entrega");
    EXPECT_TRUE(it.InfEvento.detEvento.xCondUso().startsWith("A Carta de Correcao e disciplinada"));
    EXPECT_EQ(it.signature.DigestValue, "DIG=");
    EXPECT_EQ(it.signature.URI, "#ID110110" + chave + "02");
    EXPECT_EQ(it.RetInfEvento.cStat, 135);
    EXPECT_EQ(it.RetInfEvento.nProt, "135240000000099");
    EXPECT_EQ(it.RetInfEvento.CNPJDest, "12345678909");

    // Written again, the signature references the event's own Id.
    ev.Versao = "1.00";
    ev.GerarXML();
    EXPECT_TRUE(ev.Gerador.ArquivoFormatoXML.contains("<Reference URI=\"#ID110110" + chave + "02\">"));

    TRetEventoNFe lote;
    lote.Leitor.Arquivo = "<retEnvEvento versao=\"1.00\"><idLote>7</idLote><tpAmb>2</tpAmb><cOrgao>35</cOrgao>"
                          "<cStat>128</cStat><xMotivo>Lote processado</xMotivo>"
                          "<retEvento><infEvento><cStat>135</cStat><nProt>1</nProt></infEvento></retEvento>"
                          "<retEvento><infEvento><cStat>573</cStat><chNFePend>K1</chNFePend><chNFePend>K2</chNFePend>"
                          "</infEvento></retEvento></retEnvEvento>";
    ASSERT_TRUE(lote.LerXml());
    EXPECT_EQ(lote.cStat, 128);
    EXPECT_EQ(lote.idLote, 7);
    ASSERT_EQ(lote.retEvento.Count(), 2);
    EXPECT_EQ(lote.retEvento[1].RetInfEvento.cStat, 573);
    ASSERT_EQ(lote.retEvento[1].RetInfEvento.chNFePend.Count(), 2);
    EXPECT_EQ(lote.retEvento[1].RetInfEvento.chNFePend[1].ChavePend, "K2");
    EXPECT_TRUE(lote.retEvento[0].RetInfEvento.XML.startsWith("<infEvento>"));
}

// A correction letter read from a file keeps its text in the encoding the file declares.
TEST(EventoNFe, CartaDeCorrecaoLidaDeArquivoNaCodificacaoDeclarada)
{
    const QByteArray chave = Valida(K).toUtf8();
    auto proc = [&](const QByteArray& declaracao, const QByteArray& correcao) {
        return declaracao + "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110" + chave +
               "01\">\n<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
               "</chNFe>\n<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\">"
               "<descEvento>Carta de Correcao</descEvento>\n<xCorrecao>" + correcao +
               "</xCorrecao></detEvento></infEvento></evento>"
               "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat></infEvento></retEvento></procEventoNFe>";
    };
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* correcao; // UTF-8 of the expected text; null when the file is refused
    } casos[] = {
        {"utf8_sem_marca", proc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "CORRE\xC3\x87\xC3\x83O DO ENDERE\xC3\x87O"),
         "CORREÇÃO DO ENDEREÇO"},
        {"utf8_sem_declaracao", proc("", "CORRE\xC3\x87\xC3\x83O"), "CORREÇÃO"},
        {"windows1252", proc("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x93Pre\xE7o\x94 \x96 10 \x80"),
         "“Preço” – 10 €"},
        {"utf8_invalido", proc("", "CORRE\xC7\xC3O"), nullptr},
    };
    zeltest::TempDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dir.write("cce.xml", c.bytes);
        TEventoNFe ev;
        if (!c.correcao) {
            try {
                ev.LerXML(dir.file("cce.xml"));
                ADD_FAILURE() << "aceitou";
            } catch (const EVorqDFeException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8("Texto UTF-8 inválido na linha 4"));
            }
            continue;
        }
        ASSERT_TRUE(ev.LerXML(dir.file("cce.xml")));
        ASSERT_EQ(ev.Evento.Count(), 1);
        EXPECT_EQ(ev.Evento[0].InfEvento.detEvento.xCorrecao, QString::fromUtf8(c.correcao));
    }
}

TEST(CCeNFe, IdentificadorNomeEAlertas)
{
    const QString chave = Valida(K);
    cce::TCCeNFe c;
    c.idLote = 7;
    c.Versao = "1.00";
    cce::TInfEvento& e = c.Evento.Add().InfEvento;
    e.chNFe = chave;
    e.cOrgao = 35;
    e.CNPJ = "11222333000181";
    e.tpEvento = 110110;
    e.nSeqEvento = 3;
    e.versaoEvento = "1.00";
    e.dhEvento = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
    e.detEvento.descEvento = "Carta de Correcao";
    e.detEvento.xCorrecao = "Corrigir o endereco de entrega";
    e.detEvento.SetxCondUso("");
    EXPECT_TRUE(c.GerarXML()) << c.Gerador.ListaDeAlertas.join('\n').toStdString();
    EXPECT_EQ(e.id, "ID110110" + chave + "03");
    EXPECT_EQ(c.ObterNomeArquivo(), "7-cce.xml");
    EXPECT_FALSE(c.Gerador.ArquivoFormatoXML.contains("<Signature"));

    e.tpEvento = 0;
    e.detEvento.xCorrecao = "curto demais!!";
    EXPECT_FALSE(c.GerarXML());
    EXPECT_TRUE(e.id.startsWith("ID110110"));
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains("<tpEvento>000000</tpEvento>"));
    EXPECT_TRUE(c.Gerador.ListaDeAlertas.join('\n').contains("Tamanho menor que o mínimo permitido"));
}

QString DocZip(const char* nsu, const char* schema, const QByteArray& xml)
{
    return QString("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
        .arg(nsu, schema, QString::fromLatin1(nfetest::Gzip(xml).toBase64()));
}

TEST(RetDistDFeInt, TresDocumentosCompactados)
{
    const QByteArray resNFe = "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + K.toLatin1() +
                              "</chNFe><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE>"
                              "<dhEmi>2024-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF>"
                              "<digVal>abc=</digVal><dhRecbto>2024-03-10T10:01:00-03:00</dhRecbto><nProt>1</nProt>"
                              "<cSitNFe>3</cSitNFe></resNFe>";
    const QByteArray resEvento = "<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CPF>12345678909</CPF><chNFe>" +
                                 K.toLatin1() + "</chNFe><dhEvento>2024-03-11T09:00:00-03:00</dhEvento>"
                                 "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
                                 "</resEvento>";
    const QByteArray procNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe "
                               "versao=\"4.00\" Id=\"NFe" + K.toLatin1() + "\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>"
                               "VENDA</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2024-03-09T00:00:00-03:00"
                               "</dhEmi><tpNF>0</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1"
                               "</tpEmis><cDV>1</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1"
                               "</indPres><procEmi>0</procEmi><verProc>1.0</verProc></ide><emit><CNPJ>11222333000181</CNPJ>"
                               "<xNome>EMITENTE</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro>"
                               "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF></enderEmit><IE>110042490114</IE><CRT>3"
                               "</CRT></emit><det nItem=\"1\"><prod><cProd>1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO"
                               "</xProd><NCM>84713012</NCM><CFOP>1102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>99.90"
                               "</vUnCom><vProd>99.90</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000"
                               "</qTrib><vUnTrib>99.90</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS40><orig>0"
                               "</orig><CST>41</CST></ICMS40></ICMS></imposto></det><total><ICMSTot><vBC>0.00</vBC><vICMS>"
                               "0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST>"
                               "<vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>99.90</vProd><vFrete>0.00</vFrete>"
                               "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00"
                               "</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>99.90</vNF>"
                               "</ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>90</tPag><vPag>"
                               "0.00</vPag></detPag></pag></infNFe></NFe>"
                               "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><chNFe>" +
                               K.toLatin1() + "</chNFe><dhRecbto>2024-03-09T00:01:00-03:00</dhRecbto><nProt>135240000000002"
                               "</nProt><digVal>AAECAwQFBgcICQoLDA0ODxAREhM=</digVal><cStat>110</cStat><xMotivo>Uso Denegado"
                               "</xMotivo></infProt></protNFe>"
                               "</nfeProc>";
    dist::TRetDistDFeInt r;
    r.Leitor.Arquivo = "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                       "<verAplic>AN_1</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
                       "<dhResp>2024-03-15T10:00:00-03:00</dhResp><ultNSU>000000000000123</ultNSU>"
                       "<maxNSU>000000000000200</maxNSU><loteDistDFeInt>" +
                       DocZip("000000000000121", "resNFe_v1.01.xsd", resNFe) +
                       DocZip("000000000000122", "resEvento_v1.01.xsd", resEvento) +
                       DocZip("000000000000123", "procNFe_v4.00.xsd", procNFe) + "</loteDistDFeInt></retDistDFeInt>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000123");
    ASSERT_EQ(r.docZip.Count(), 3);
    EXPECT_EQ(r.docZip[0].schema, schresNFe);
    EXPECT_EQ(r.docZip[1].schema, schresEvento);
    EXPECT_EQ(r.docZip[2].schema, schprocNFe);
    EXPECT_EQ(r.docZip[0].NSU, "000000000000121");
    EXPECT_EQ(r.docZip[0].resNFe.chNFe, K);
    EXPECT_DOUBLE_EQ(r.docZip[0].resNFe.vNF, 150.25);
    EXPECT_EQ(r.docZip[0].resNFe.cSitNFe, snCancelado);
    EXPECT_EQ(r.docZip[1].resEvento.CNPJCPF, "12345678909");
    EXPECT_EQ(r.docZip[1].resEvento.tpEvento, teCancelamento);
    EXPECT_EQ(r.docZip[2].resNFe.chNFe, K);
    EXPECT_EQ(r.docZip[2].resNFe.dhEmi, QDateTime(QDate(2024, 3, 9), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_EQ(r.docZip[2].resNFe.cSitNFe, snDenegado);
    EXPECT_DOUBLE_EQ(r.docZip[2].resNFe.vNF, 99.90);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(r.docZip[i].XML.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><")) << i;
    EXPECT_EQ(r.docZip[2].InfZip, procNFe);
}

// The distribution's documents keep the dates written in them (a note issued at 00:30 at
// Noronha's is a note of the 1st), while the authority's own times (receipt, reply) are shown on
// the company's clock: here a company in Acre, on a machine whose clock runs at UTC.
TEST(RetDistDFeInt, DatasDoDocumentoComoEscritasHorasDaRespostaNoRelogioDaEmpresa)
{
    zeltest::FusoLocal maquina(zeltest::kFusoUTC);
    vorq::DefinirUFEmpresa("AC");
    const QByteArray resNFe = "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + K.toLatin1() +
                              "</chNFe><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE>"
                              "<dhEmi>2026-12-01T00:30:00-02:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF>"
                              "<digVal>abc=</digVal><dhRecbto>2026-12-01T01:00:00-03:00</dhRecbto><nProt>1</nProt>"
                              "<cSitNFe>1</cSitNFe></resNFe>";
    const QByteArray resEvento = "<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CPF>12345678909</CPF><chNFe>" +
                                 K.toLatin1() + "</chNFe><dhEvento>2026-11-30T23:40:00-05:00</dhEvento>"
                                 "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
                                 "<dhRecbto>2026-12-01T01:41:00-03:00</dhRecbto></resEvento>";
    dist::TRetDistDFeInt r;
    r.Leitor.Arquivo = "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                       "<verAplic>AN_1</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
                       "<dhResp>2026-12-01T02:10:00-03:00</dhResp><ultNSU>000000000000122</ultNSU>"
                       "<maxNSU>000000000000200</maxNSU><loteDistDFeInt>" +
                       DocZip("000000000000121", "resNFe_v1.01.xsd", resNFe) +
                       DocZip("000000000000122", "resEvento_v1.01.xsd", resEvento) + "</loteDistDFeInt></retDistDFeInt>";
    const bool lido = r.LerXml();
    vorq::DefinirUFEmpresa(QString());
    ASSERT_TRUE(lido);
    ASSERT_EQ(r.docZip.Count(), 2);
    const auto texto = [](const QDateTime& d) { return d.toString("dd/MM/yyyy HH:mm"); };
    EXPECT_EQ(texto(r.docZip[0].resNFe.dhEmi), "01/12/2026 00:30");
    EXPECT_EQ(r.docZip[0].resNFe.dhEmi.offsetFromUtc(), -2 * 3600);
    EXPECT_EQ(texto(r.docZip[1].resEvento.dhEvento), "30/11/2026 23:40");
    // The authority's receipts and reply: the same instants, on Acre's clock.
    EXPECT_EQ(texto(r.docZip[0].resNFe.dhRecbto), "30/11/2026 23:00");
    EXPECT_EQ(r.docZip[0].resNFe.dhRecbto, QDateTime(QDate(2026, 12, 1), QTime(4, 0), Qt::UTC));
    EXPECT_EQ(texto(r.docZip[1].resEvento.dhRecbto), "30/11/2026 23:41");
    EXPECT_EQ(texto(r.dhResp), "01/12/2026 00:10");
}

TEST(RetDistDFeInt, DescompactacaoLimitadaEBase64Invalido)
{
    // A document that unpacks to more than 20 MiB is refused, not expanded.
    const QByteArray grande(21 * 1024 * 1024, 'a');
    dist::TRetDistDFeInt r;
    r.Leitor.Arquivo = "<retDistDFeInt><cStat>138</cStat><loteDistDFeInt>" +
                       DocZip("1", "resNFe_v1.01.xsd", "<resNFe>" + grande + "</resNFe>") + "</loteDistDFeInt></retDistDFeInt>";
    EXPECT_THROW(r.LerXml(), std::runtime_error);
    EXPECT_EQ(r.docZip.Count(), 1);

    dist::TRetDistDFeInt b;
    b.Leitor.Arquivo = "<retDistDFeInt><docZip NSU=\"1\" schema=\"x\">@@@não-base64@@@</docZip></retDistDFeInt>";
    EXPECT_THROW(b.LerXml(), std::runtime_error);

    dist::TRetDistDFeInt vazio;
    vazio.Leitor.Arquivo = "<retDistDFeInt><cStat>137</cStat></retDistDFeInt>";
    EXPECT_TRUE(vazio.LerXml());
    EXPECT_EQ(vazio.docZip.Count(), 0);
    dist::TRetDistDFeInt outro;
    outro.Leitor.Arquivo = "<retConsSitNFe/>";
    EXPECT_FALSE(outro.LerXml());
}

// A summary's amount written out of the layout's form is refused by its NSU, naming the field and
// the text, where it used to be read as 0, 10 or 10.5; the one written in the form is read.
TEST(RetDistDFeInt, ResumoComValorForaDaFormaRecusado)
{
    const auto resumo = [](const QByteArray& vNF) {
        return "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + K.toLatin1() +
               "</chNFe><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><vNF>" + vNF + "</vNF><cSitNFe>1"
               "</cSitNFe></resNFe>";
    };
    const QList<QByteArray> grafias = {"1 0.00", "1.000.00", "nan", "inf", "1e308", "1e1", "+10.00", "10,50",
                                       "-10.00", "\xEF\xBC\x91\xEF\xBC\x90.00"};
    QString lote = DocZip("1", "resNFe_v1.01.xsd", resumo("150.25"));
    for (int i = 0; i < grafias.size(); ++i)
        lote += DocZip(QByteArray::number(i + 2).constData(), "resNFe_v1.01.xsd", resumo(grafias[i]));
    dist::TRetDistDFeInt r;
    r.Leitor.Arquivo = "<retDistDFeInt><cStat>138</cStat><loteDistDFeInt>" + lote + "</loteDistDFeInt></retDistDFeInt>";
    EXPECT_THROW(r.LerXml(), std::runtime_error);
    ASSERT_EQ(r.docZip.Count(), grafias.size() + 1);
    EXPECT_EQ(r.docZip[0].Erro, QString());
    EXPECT_DOUBLE_EQ(r.docZip[0].resNFe.vNF, 150.25);
    for (int i = 0; i < grafias.size(); ++i) {
        SCOPED_TRACE(grafias[i].toStdString());
        EXPECT_EQ(r.docZip[i + 1].Erro.toStdString(),
                  (QStringLiteral("O campo <vNF> tem o valor \"%1\", que não é um número na forma do leiaute "
                                  "(algarismos, com um ponto antes das casas decimais)")
                       .arg(QString::fromUtf8(grafias[i])))
                      .toStdString());
        EXPECT_TRUE(r.docZip[i + 1].InfZip.isEmpty());
    }
}

TEST(RetDistDFeInt, LimiteTotalDaRespostaEDocumentoRuimNaoDerrubaOsOutros)
{
    // Four documents of 19 MiB each: each one under the per-document limit, together over the
    // limit of one answer.
    const QByteArray grande = "<resNFe><xNome>" + QByteArray(19 * 1024 * 1024, 'a') + "</xNome></resNFe>";
    QString lote;
    for (int i = 1; i <= 4; ++i)
        lote += DocZip(QByteArray::number(i).constData(), "resNFe_v1.01.xsd", grande);
    dist::TRetDistDFeInt r;
    r.Leitor.Arquivo = "<retDistDFeInt><cStat>138</cStat><loteDistDFeInt>" + lote + "</loteDistDFeInt></retDistDFeInt>";
    try {
        r.LerXml();
        ADD_FAILURE() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QString::fromUtf8("Documento NSU 4: A resposta excede o limite total de 64 MiB de documentos descompactados")))
            << e.what();
    }
    ASSERT_EQ(r.docZip.Count(), 4);
    // Each of the first three was unpacked, then refused by its size before it was read (no
    // summary comes near a megabyte); the fourth was not unpacked at all.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.docZip[i].InfZip.isEmpty());
        EXPECT_TRUE(r.docZip[i].Erro.startsWith("Erro: O documento tem 19457 KB, acima do limite de 1024 KB"))
            << r.docZip[i].Erro.toStdString();
    }
    EXPECT_TRUE(r.docZip[3].InfZip.isEmpty());

    // A bad document is reported by its NSU; the ones around it are read.
    const QByteArray res = "<resNFe><xNome>BOM</xNome></resNFe>";
    dist::TRetDistDFeInt m;
    m.Leitor.Arquivo = "<retDistDFeInt><cStat>138</cStat><loteDistDFeInt>" + DocZip("10", "resNFe_v1.01.xsd", res) +
                       "<docZip NSU=\"11\" schema=\"resNFe_v1.01.xsd\">@@@</docZip>" +
                       DocZip("12", "resNFe_v1.01.xsd", res) + "</loteDistDFeInt></retDistDFeInt>";
    try {
        m.LerXml();
        ADD_FAILURE() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QString::fromUtf8("Documento NSU 11: Conteúdo do docZip não está em Base64 válido"));
    }
    ASSERT_EQ(m.docZip.Count(), 3);
    EXPECT_EQ(m.docZip[0].resNFe.xNome, "BOM");
    EXPECT_EQ(m.docZip[2].resNFe.xNome, "BOM");
    EXPECT_TRUE(m.docZip[0].Erro.isEmpty());
    EXPECT_FALSE(m.docZip[1].Erro.isEmpty());
}

TEST(EventoNFe, EPECPorModelo)
{
    const QString chave55 = Valida(K);
    QString k65 = K;
    k65.replace(20, 2, "65");
    const QString chave65 = Valida(k65);
    TEventoNFe ev;
    ev.Versao = "1.00";
    TInfEvento& e = ev.Evento.Add().InfEvento;
    e.chNFe = chave55;
    e.CNPJ = "11222333000181";
    e.tpEvento = teEPECNFe;
    e.nSeqEvento = 1;
    e.dhEvento = QDateTime(QDate(2024, 3, 15), QTime(14, 0));
    TDetEvento& d = e.detEvento;
    d.cOrgaoAutor = 35;
    d.verAplic = "zelmora";
    d.dhEmi = e.dhEvento;
    d.IE = "110042490114";
    d.dest.UF = "EX";
    d.vNF = 10;
    ev.GerarXML();
    QString x = ev.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(x.contains("<dest><UF>EX</UF><idEstrangeiro/>") || x.contains("<dest><UF>EX</UF><idEstrangeiro></idEstrangeiro>"))
        << x.toStdString();
    EXPECT_TRUE(ev.Gerador.ListaDeAlertas.join('\n').contains("Nenhum valor informado"));
    EXPECT_TRUE(x.contains("<vST>0.00</vST></dest>"));
    EXPECT_EQ(ev.ObterNomeArquivo(teEPECNFe), chave55 + "-ped-epec.xml");

    TEventoNFe ev65;
    ev65.Versao = "1.00";
    TInfEvento& f = ev65.Evento.Add().InfEvento;
    f.chNFe = chave65;
    f.CNPJ = "11222333000181";
    f.tpEvento = teEPECNFe;
    f.dhEvento = e.dhEvento;
    f.detEvento.cOrgaoAutor = 35;
    f.detEvento.dhEmi = e.dhEvento;
    f.detEvento.IE = "110042490114";
    f.detEvento.vNF = 10;
    ev65.GerarXML();
    x = ev65.Gerador.ArquivoFormatoXML;
    EXPECT_FALSE(x.contains("<dest>"));
    EXPECT_TRUE(x.contains("<IE>110042490114</IE><vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>")) << x.toStdString();
}

} // namespace eventos_test
