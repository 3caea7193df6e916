/*
 * Builds a complete offline send environment for the older notes' NF-e component and takes it
 * apart again. The constructor starts a SefazStub, writes the service table, CA file and schemas
 * it needs, and points the shared component in DM_NF_20_VORQ at them. A test then scripts the
 * replies with loteResponde or eventoResponde before it sends or cancels, and reads impressoes to
 * see how often the DANFE was printed. Component and global records belong to the whole process,
 * so two live instances would overwrite each other's setup.
 */
#pragma once
// The older notes' NF-e component pointed at the local stand-in of the tax authority: SP in
// homologation, layout 3.10, the test company's certificate, schemas that accept any content; the
// DANFE print output counted instead of printed. The NF parameters and company record the send
// reads are set to match. Made in SetUp, dropped in TearDown.
#include "app/core/sistema_global.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "notes_legacy/dm_nf_20_vorq.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

class SefazNF20 {
public:
    // The directory must outlive this object: the stub's files, the CA file and the schemas lie
    // under it, and the component keeps the schema path.
    explicit SefazNF20(const zeltest::TempDir& dir)
    {
        stub = std::make_unique<zeltest::SefazStub>(zeltest::certificadosTeste(), dir.file("stub"), QStringLiteral("3.10"));
        vorq::TVorqNFe& c = DM_NF_20_VORQ().VorqNFe_20;
        vorq::TConfiguracoesNFe& cfg = c.ConfiguracoesNFe();
        cfg.Geral().SetSSLLib(vorq::libOpenSSL);
        const auto& certs = zeltest::certificadosTeste();
        // The certificate is handed over as PFX bytes in memory, with the file path emptied.
        cfg.Certificados().SetArquivoPFX(QString());
        cfg.Certificados().SetDadosPFX(certs.empresa.pfx);
        cfg.Certificados().SetSenha(certs.senha);
        // The process id in the name keeps test programs running side by side from overwriting
        // each other's table.
        tabela = QCoreApplication::applicationDirPath() +
                 QStringLiteral("/VorqNFeServicos-nf20-%1.ini").arg(QCoreApplication::applicationPid());
        gravar(tabela, stub->tabelaServicos().toUtf8());
        cfg.Arquivos().SetIniServicos(tabela);
        // The component outlives each test: it takes this stand-in's addresses, not an earlier one's.
        cfg.WebServices().SetParams({});
        // Loading comes after the table path is set and the parameters are emptied, because both
        // decide which addresses are read.
        c.CarregarTabelaServicos(false);
        cfg.WebServices().SetArquivoCA(zeltest::gravarCA(dir.path()));
        QDir().mkpath(dir.file("schemas"));
        cfg.Arquivos().SetPathSchemas(dir.file("schemas"));
        for (const char* v : {"3.10", "4.00"})
            gravar(dir.file(QStringLiteral("schemas/nfe_v%1.xsd").arg(QLatin1String(v))), esquema("NFe"));
        // Both event files declare the same root, envEvento, although their file names differ.
        for (const char* s : {"envEvento", "envEventoCancNFe"})
            gravar(dir.file(QStringLiteral("schemas/%1_v1.00.xsd").arg(QLatin1String(s))), esquema("envEvento"));
        // Waiting becomes a no-op, so a send that pauses before asking for its receipt costs the
        // test no time.
        c.WebServices().Aguardar = [](unsigned) {};
        c.NotasFiscais().Clear();
        // The handler captures this object, so the destructor has to replace it before the counter
        // goes away.
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao(
            [this](const zel::report::Documento&, bool, const QString&, int) { ++impressoes; });

        TObj_DadosParametros& p = *Sistema_Global().PDadosParametros;
        p.F_nf_ambiente = 2;
        p.F_nf_modelo = QStringLiteral("55");
        p.F_nf_serie = 1;
        p.F_nf_formato_danfe = 0;
        p.F_nf_numero_certificado.clear();
        Sistema_Global().PDadosEmpresa->uf = QStringLiteral("SP");
    }
    // The print handler and the notes are removed from the component first, since it lives on
    // after the stub and the table file are gone.
    ~SefazNF20()
    {
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao({});
        DM_NF_20_VORQ().VorqNFe_20.NotasFiscais().Clear();
        stub.reset();
        QFile::remove(tabela);
    }

    static void gravar(const QString& arquivo, const QByteArray& dados)
    {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(dados);
    }
    // A schema that accepts any content under the named root element.
    static QByteArray esquema(const char* elemento)
    {
        // With processContents "skip" the validator looks only at the root element's name and
        // namespace; children and attributes pass unchecked.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema "
                              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                              "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                              "<xs:element name=\"%1\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
                              "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute "
                              "processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>")
            .arg(QLatin1String(elemento))
            .toUtf8();
    }

    // The batch is received and its receipt answers with the protocol of the note it carried.
    void loteResponde(int cStat, const QString& xMotivo, const QString& nProt)
    {
        // The receipt number here is repeated in the NfeRetAutorizacao reply below, so both
        // answers speak of one batch.
        stub->roteiroFixo(QStringLiteral("NfeAutorizacao"),
                          {zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"),
                                                     QStringLiteral("351000000000001"))});
        // The replies are stored inside the stub they read from, so a plain pointer is enough: it
        // cannot outlast its target.
        zeltest::SefazStub* s = stub.get();
        // The reply is built when the request arrives, because the key and digest are known only
        // from the note just sent. A batch must therefore have been received before this is asked.
        // The batch status stays 104, and cStat goes into the note's protocol.
        stub->roteiro(QStringLiteral("NfeRetAutorizacao"), {[s, cStat, xMotivo, nProt](const zeltest::SefazStub::Recebido&) {
                          const auto n = s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0);
                          return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"),
                                                         QStringLiteral("351000000000001"),
                                                         {zeltest::ProtNFe(n.chave, cStat, xMotivo, nProt, n.digest)});
                      }});
        // A query by key reports the same outcome as the receipt, with cStat both as the overall
        // status and inside the protocol.
        stub->roteiro(QStringLiteral("NfeConsultaProtocolo"), {[s, cStat, xMotivo, nProt](const zeltest::SefazStub::Recebido&) {
                          const auto n = s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0);
                          return zeltest::RetConsSitNFe(cStat, xMotivo, n.chave,
                                                        zeltest::ProtNFe(n.chave, cStat, xMotivo, nProt, n.digest));
                      }});
    }
    // The batch reply stays 128 whatever is passed; cStat, the reason and the protocol number
    // describe the single event, so a refused event still comes in a processed batch.
    void eventoResponde(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt)
    {
        stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                          {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                 {zeltest::RetEvento(chave, 110111, 1, cStat, xMotivo, nProt)})});
    }

    std::unique_ptr<zeltest::SefazStub> stub;
    // Kept so the destructor can delete the table, which lies beside the program and not in the
    // test's directory.
    QString tabela;
    int impressoes = 0;
};
