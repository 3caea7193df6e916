#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <gtest/gtest.h>

TEST(EnviaEmail, SendsThroughTheMailServer)
{
    zeltest::TempDir dir;
    zel::sys::setProgramDir(dir.path());
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    zel::settings::IniFile ini(dir.file("config.ini"));
    ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir.path()));
    ini.writeString("EMAIL", "tls_implicito", "1");
    CriarDM_Bd(std::make_shared<TConfiguracao>(TConfiguracao::Ler(ini.path())));
    dir.write("relatorio.pdf", "%PDF-1.4");
    TSistema_Global g;
    EXPECT_EQ(g.envia_email("loja@exemplo.com.br", "Loja", "a@exemplo.com.br, b@exemplo.com.br", "Relatório", "Segue.",
                            dir.file("relatorio.pdf"), "127.0.0.1", "loja@exemplo.com.br", "s3nha", "Sim",
                            QString::number(sink.porta()), true, "c@exemplo.com.br"),
              QString::fromUtf8("E-mail enviado para a@exemplo.com.br, b@exemplo.com.br; cópia para c@exemplo.com.br. "
                                "Anexos: relatorio.pdf."));
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios.size(), 3);
    EXPECT_EQ(msgs[0].usuario, "loja@exemplo.com.br");
    EXPECT_TRUE(msgs[0].dados.contains("Disposition-Notification-To: loja@exemplo.com.br"));
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"relatorio.pdf\""));

    // A port that is not a number fails before connecting; a refused send reaches the caller.
    try {
        g.envia_email("a@b", "", "c@d", "", "", "", "127.0.0.1", "", "", "Não", "abc", false, "");
        ADD_FAILURE() << "a port that is not a number was taken";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("E-mail não enviado: a porta do servidor de e-mail "
                                                                 "(SMTP), \"abc\", não é um número de porta; confira "
                                                                 "as configurações de e-mail."));
    }
    EXPECT_THROW(g.envia_email("a@b", "", "c@d", "", "", "", "127.0.0.1", "", "", "Não", "1", false, ""),
                 std::exception);
    EXPECT_EQ(sink.mensagens().size(), 1);
    DestruirDM_Bd();
    zel::sys::setProgramDir(QString());
}
