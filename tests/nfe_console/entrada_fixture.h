#pragma once
// The inbound-document tool on a fresh company database, its folders in the temporary program
// folder, its component pointed at the local stand-in of the tax authority with the test
// company's certificate (CNPJ 11222333000181) in a PFX file.
#include "app/config/codifica.h"
#include "nfe_console/entrada/dtmxml.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/db/connection.h"
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"
#include "tests/app/app_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace entradatest {

inline const QString kCNPJ = QStringLiteral("11222333000181");

// A key of a supplier's note (SP, March 2026, model 55) with the given series and number.
inline QString Chave(int serie, int numero)
{
    const QString semDV = QStringLiteral("35260311444777000161") + QStringLiteral("55") +
                          QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0')) +
                          QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                          QStringLiteral("%1").arg(qint64(numero) * 7 % 100000000, 8, 10, QLatin1Char('0'));
    // Modulus-11 check digit.
    int soma = 0, peso = 2;
    for (int i = semDV.size() - 1; i >= 0; --i) {
        soma += semDV[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return semDV + QString::number(resto < 2 ? 0 : 11 - resto);
}

inline QByteArray ResNFe(const QString& chave, const QString& nome = QStringLiteral("FORNECEDOR LTDA"))
{
    return "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + chave.toLatin1() +
           "</chNFe><CNPJ>11444777000161</CNPJ><xNome>" + nome.toUtf8() +
           "</xNome><IE>123456789</IE><dhEmi>2026-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF>"
           "<digVal>abcdefghijklmnopqrstuvwxyz0=</digVal><dhRecbto>2026-03-10T10:05:00-03:00</dhRecbto>"
           "<nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

// A complete authorised note addressed to dest, as the distribution delivers it: signed by its
// issuer, the supplier 44555666000181, with the authority's protocol of its key and digest (or of
// the key and digest given, for a protocol that is another note's).
inline QByteArray ProcNFe(const QString& chave, const QString& dest, const QString& digValProtocolo = QString(),
                          const QString& chaveProtocolo = QString())
{
    const QByteArray c = chave.toLatin1();
    QByteArray proc = zeltest::AssinarDentro(zeltest::certificadosTeste().fornecedor.pfx, "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + c +
           "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>" + c.mid(35, 8) +
           "</cNF><natOp>VENDA</natOp><mod>55</mod><serie>" + QByteArray::number(c.mid(22, 3).toInt()) +
           "</serie><nNF>" + QByteArray::number(c.mid(25, 9).toInt()) +
           "</nNF><dhEmi>2026-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
           "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" + c.right(1) +
           "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
           "<verProc>1</verProc></ide><emit><CNPJ>44555666000181</CNPJ><xNome>FORNECEDOR LTDA</xNome><enderEmit>"
           "<xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
           "<CEP>01001000</CEP></enderEmit><IE>123456789</IE><CRT>3</CRT></emit><dest><CNPJ>" + dest.toLatin1() +
           "</CNPJ><xNome>EMPRESA X</xNome><enderDest><xLgr>RUA B</xLgr><nro>2</nro><xBairro>CENTRO</xBairro>"
           "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderDest><indIEDest>9</indIEDest>"
           "</dest><det nItem=\"1\"><prod><cProd>1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO</xProd><NCM>61091000</NCM>"
           "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>1234.56</vUnCom><vProd>1234.56</vProd>"
           "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>1234.56</vUnTrib>"
           "<indTot>1</indTot></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>41</CST></ICMS40></ICMS></imposto></det>"
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
           "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>1234.56</vProd>"
           "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
           "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
           "<vNF>1234.56</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag>"
           "<vPag>1234.56</vPag></detPag></pag></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
           "<verAplic>SP</verAplic><chNFe>" + c +
           "</chNFe><dhRecbto>2026-03-10T10:05:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
           "<digVal>DIGVAL-DO-PROTOCOLO</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
           "</infProt></protNFe></nfeProc>", "NFe", "infNFe");
    const qsizetype i = proc.indexOf("<DigestValue>") + 13;
    const QByteArray digest = proc.mid(i, proc.indexOf("</DigestValue>", i) - i);
    proc.replace("DIGVAL-DO-PROTOCOLO", digValProtocolo.isEmpty() ? digest : digValProtocolo.toLatin1());
    if (!chaveProtocolo.isEmpty())
        proc.replace("<chNFe>" + c + "</chNFe>", "<chNFe>" + chaveProtocolo.toLatin1() + "</chNFe>");
    return proc;
}

inline QString SchemaAberto(const QString& elemento)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema "
                          "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                          "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                          "<xs:element name=\"%1\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
                          "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute "
                          "processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>")
        .arg(elemento);
}

inline QStringList ArquivosSob(const QString& pasta, const QString& filtro)
{
    QStringList r;
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

class EntradaTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        const auto& certs = zeltest::certificadosTeste();
        stub = std::make_unique<zeltest::SefazStub>(certs, dir->file(QStringLiteral("stub")), QStringLiteral("4.00"));
        static int n = 0;
        tabela = QCoreApplication::applicationDirPath() +
                 QStringLiteral("/UrlsTXT-entrada-%1-%2.txt").arg(QCoreApplication::applicationPid()).arg(++n);
        QFile t(tabela);
        t.open(QIODevice::WriteOnly | QIODevice::Truncate);
        t.write(stub->tabelaServicos().toUtf8());
        t.close();
        dir->write(QStringLiteral("cert.pfx"), certs.empresa.pfx);
        QDir().mkpath(dir->file(QStringLiteral("Schemas")));
        for (const char* s : {"envEvento_v1.00.xsd", "envConfRecebto_v1.00.xsd"})
            dir->write(QStringLiteral("Schemas/") + QLatin1String(s), SchemaAberto(QStringLiteral("envEvento")).toUtf8());
        zel::db::Query::execute(
            QStringLiteral("INSERT INTO xmlcfg (idDFe, ultNSU, UF, TimeInterval, idDFeAutoInc, Senha, ArquivoPFX, SSLLib, "
                           "AutoExecute, AutoTimer) VALUES (1, 0, 'SP', 1000, 0, :s, :a, '02', 0, 1000)"),
            {{QStringLiteral("s"), TUtil::Codifica(QStringLiteral("C"), QString::fromUtf8(certs.senha))},
             {QStringLiteral("a"), dir->file(QStringLiteral("cert.pfx"))}});
        dm = std::make_unique<Tdtmxml>(dir->path());
        auto& c = dm->VorqNFe1.ConfiguracoesNFe();
        c.Arquivos().SetIniServicos(tabela);
        c.WebServices().SetArquivoCA(zeltest::gravarCA(dir->path()));
        dm->VorqNFe1.WebServices().Aguardar = [](unsigned) {};
        dm->OnMensagem = [this](const QString& m) { mensagens << m; };
        dm->AbrirConfiguracao();
    }
    void TearDown() override
    {
        dm.reset();
        stub.reset();
        QFile::remove(tabela);
        AppDbTest::TearDown();
    }

    QVariant Scalar(const QString& sql) { return zel::db::Query::scalar(sql); }
    void Responder(const QString& servico, const QStringList& respostas) { stub->roteiroFixo(servico, respostas); }

    std::unique_ptr<zeltest::SefazStub> stub;
    std::unique_ptr<Tdtmxml> dm;
    QStringList mensagens;
    QString tabela;
};

} // namespace entradatest
