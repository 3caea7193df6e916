#pragma once
// The console open on note 1 for its events (cancellation, correction letter, EPEC, event files)
// against the local stand-in of the tax authority: the note authorised on demand, the stand-in's
// event answers scripted, the input boxes and file choices answered from a script.
#include "envio_fixture.h"

#include "fiscal/identificacao_nota.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_services/danfe/vorq_nfe_danfe_class.h"
#include "platform/db/dataset.h"
#include "support/tls_server.h"

#include <QDir>
#include <QFileInfo>

class EventosConsoleTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        for (const char* s : {"envEvento", "eventoEPEC", "envCCe", "envEventoCancNFe"})
            gravar(dir->file(QStringLiteral("schemas/%1_v1.00.xsd").arg(QLatin1String(s))), esquema("envEvento").toUtf8());
        escolher0 = TfrmIntegracaoNFe::EscolherArquivo();
        perguntar0 = TfrmIntegracaoNFe::PerguntarTexto();
        selecao0 = TfrmIntegracaoNFe::EscolherTipoSelecao();
        carta0 = TfrmIntegracaoNFe::EscolherCartaCorrecao();
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
            escolhas << e.titulo;
            return arquivoEscolhido;
        };
        // The input boxes answer in turn; an empty script cancels.
        TfrmIntegracaoNFe::PerguntarTexto() = [this](QWidget*, const QString& t, const QString& p, QString& v) {
            perguntas << t + QLatin1Char('/') + p + QLatin1Char('/') + v;
            if (respostas.isEmpty())
                return false;
            const QString r = respostas.takeFirst();
            if (r != QLatin1String("="))
                v = r;
            return true;
        };
    }
    void TearDown() override
    {
        TfrmIntegracaoNFe::EscolherArquivo() = escolher0;
        TfrmIntegracaoNFe::PerguntarTexto() = perguntar0;
        TfrmIntegracaoNFe::EscolherTipoSelecao() = selecao0;
        TfrmIntegracaoNFe::EscolherCartaCorrecao() = carta0;
        EnvioConsoleTest::TearDown();
    }

    // Note 1 authorised: signed, its key and protocol stored and shown, issued Horas ago.
    void notaFechada(qint64 segundosDesdeEmissao = 3600, const QString& arquivo = QString())
    {
        vorq::NotaFiscal& n = notaAssinada();
        chave = n.NumID();
        digest = n.NFe().signature.DigestValue;
        assinado = n.XMLAssinado();
        if (!arquivo.isEmpty())
            gravar(arquivo, assinado);
        DMFiscal().VorqNFe.NotasFiscais().Clear();
        const QDateTime emissao = QDateTime::currentDateTime().addSecs(-segundosDesdeEmissao);
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F', NFE_CHAVE = :C, NFE_FATURAMENTO_PROTOCOLO = '135240000000777', "
             "NFE_DEMI = :D, NFE_HEMI = :H WHERE NFE_ID = 1",
             {{"C", chave}, {"D", emissao.date()}, {"H", emissao}});
        form->edtChave->setText(chave);
        // The note list's row the console was opened from.
        zel::db::DataSet& lista = *DMPesquisaFiscal().cdsNotaFiscal;
        lista.close();
        lista.open();
    }
    // Note 1 as the console's forms name it.
    static QString nota() { return zel::fiscal::IdentificacaoNota(1); }
    // The note's XML where the console expects it.
    QString arquivoNaPasta()
    {
        const QString arquivo = form->CaminhoArquivoNFe();
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        return arquivo;
    }
    void eventoResponde(int tpEvento, int cStat, const QString& motivo, const QString& nProt, int seq = 1,
                        const QString& servico = QStringLiteral("RecepcaoEvento"))
    {
        stub->roteiroFixo(servico, {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                          {zeltest::RetEvento(chave, tpEvento, seq, cStat, motivo, nProt)})});
    }
    QList<zeltest::SefazStub::Recebido> eventos(const QString& servico = QStringLiteral("RecepcaoEvento")) const
    {
        return stub->recebidos(servico);
    }
    static bool tem(const zeltest::SefazStub::Recebido& r, const QString& trecho)
    {
        return r.dados.contains(trecho.toUtf8());
    }

    // The stand-in's words for an event it registered.
    static inline const QString kRegistrado = QStringLiteral("Evento registrado e vinculado a NF-e");
    // Note 1's open correction letter (sequence 1) sent with "Carta de Correção" and registered by
    // the stand-in under protocol 135240000002001; the caller checks what the clerk was told.
    void cartaRegistrada()
    {
        exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
             "(2, 1, 1, 'Corrige o peso bruto para 12 kg', 'A')");
        TfrmIntegracaoNFe::EscolherCartaCorrecao() = [](QWidget*, const QString&) { return true; };
        eventoResponde(110110, 135, kRegistrado, QStringLiteral("135240000002001"));
        form->btnCartadeCorrecao->click();
    }
    // The DANFE component writes its PDFs in the test's folder.
    void pdfsNaPasta()
    {
        if (auto* danfe = dynamic_cast<vorq::TVorqNFeDANFEClass*>(DMFiscal().VorqNFe.DANFE()))
            danfe->SetPathPDF(dir->file("pdf"));
    }
    // The mail component sends to the TLS mail sink, as the shop's account; its PDFs in the folder.
    void correioPara(const zeltest::SmtpSink& sink)
    {
        vorq::TVorqMailSmtp& mail = DMFiscal().VorqMail;
        mail.Smtp.host = "127.0.0.1";
        mail.Smtp.porta = sink.porta();
        mail.Smtp.tlsImplicito = true;
        mail.Smtp.caBundle = zeltest::gravarCA(dir->path());
        mail.Smtp.usuario = "loja@exemplo.com.br";
        mail.Smtp.senha = "s3nha-smtp";
        mail.Smtp.remetente = "loja@exemplo.com.br";
        pdfsNaPasta();
    }

    // The event files the component writes (the settings' copies), not the ones always kept.
    QStringList copiasDeEventos() const
    {
        QStringList r;
        for (const QString& a : arquivosSob(dir->path(), QStringLiteral("*-procEventoNFe.xml")))
            if (!a.startsWith(XMLAutorizados::Pasta()))
                r << a;
        return r;
    }
    // The event's procEventoNFe kept in the database with its protocol and as its file.
    void eventoGuardado(int tpEvento, int seq, const QString& nProt)
    {
        const QVariantMap k{{"T", QString::number(tpEvento)}, {"S", seq}};
        const QByteArray xml =
            scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = :T AND NXM_SEQUENCIA = :S", k)
                .toByteArray();
        EXPECT_TRUE(xml.contains("<procEventoNFe")) << tpEvento;
        EXPECT_TRUE(xml.contains(QStringLiteral("<nProt>%1</nProt>").arg(nProt).toUtf8())) << xml.toStdString();
        EXPECT_EQ(scalar("SELECT NXM_PROTOCOLO FROM NOTA_FISCAL_XML WHERE NXM_TIPO = :T AND NXM_SEQUENCIA = :S", k).toString(),
                  nProt);
        EXPECT_EQ(ler(XMLAutorizados::CaminhoEvento(chave, tpEvento, seq)), xml);
    }

    std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolher0;
    std::function<bool(QWidget*, const QString&, const QString&, QString&)> perguntar0;
    std::function<int(QWidget*)> selecao0;
    std::function<bool(QWidget*, const QString&)> carta0;
    QStringList escolhas, perguntas, respostas;
    QString arquivoEscolhido, chave, digest;
    QByteArray assinado;   // the note as notaFechada signed it (its key is the one stored)
};
