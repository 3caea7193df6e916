// Qt's own texts in Portuguese from the start of the program (the tests run on the program's own
// QApplication): the edits' context menu and Qt's file dialog, its sizes and dates included,
// whatever the system's locale.
#include "platform/ui/traducoes_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {
QStringList textosMenu(QLineEdit& e)
{
    std::unique_ptr<QMenu> m(e.createStandardContextMenu());
    QStringList t;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            t << a->text().section(QLatin1Char('\t'), 0, 0);
    return t;
}
} // namespace

TEST(TraducoesQt, MenuDeContextoEmPortugues)
{
    QLineEdit e;
    e.setText("abc");
    const QStringList menu = textosMenu(e);
    for (const char* t : {"&Desfazer", "Recor&tar", "C&olar"})
        EXPECT_TRUE(menu.contains(t)) << t << " in " << menu.join(", ").toStdString();
    EXPECT_FALSE(menu.contains("&Undo"));
}

// The save dialog of the backup, the file choices of the console: Qt's own dialog (not the
// desktop's), its labels, buttons, titles and the rows it lists in Portuguese, a folder's type
// and a file's date included.
TEST(TraducoesQt, DialogoDeArquivosEmPortugues)
{
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir("notas"));
    QFile arquivo(QDir(pasta.path()).filePath("backup.ang"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(2048, 'x'));
    arquivo.close();

    QFileDialog d(nullptr, QStringLiteral("Backup"), pasta.path());
    d.setViewMode(QFileDialog::Detail);
    d.show();
    auto* arvore = d.findChild<QTreeView*>("treeView");
    ASSERT_NE(arvore, nullptr) << "Qt's own dialog";
    QAbstractItemModel* m = arvore->model();
    for (int i = 0; i < 500 && m->rowCount(arvore->rootIndex()) < 2; ++i)
        QTest::qWait(10);
    ASSERT_EQ(m->rowCount(arvore->rootIndex()), 2);

    QStringList titulos, linhas;
    for (int c = 0; c < m->columnCount(arvore->rootIndex()); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int r = 0; r < 2; ++r) {
        const QModelIndex nome = m->index(r, 0, arvore->rootIndex());
        const QFileInfo info(QDir(pasta.path()).filePath(nome.data().toString()));
        EXPECT_EQ(m->index(r, 3, arvore->rootIndex()).data().toString(), br.toString(info.lastModified(), QLocale::ShortFormat))
            << info.fileName().toStdString();
        if (info.isDir()) {
            EXPECT_EQ(m->index(r, 2, arvore->rootIndex()).data().toString(), "Pasta");
        } else {
            EXPECT_EQ(m->index(r, 1, arvore->rootIndex()).data().toString(), br.formattedDataSize(2048));
        }
    }

    QStringList textos;
    for (QLabel* l : d.findChildren<QLabel*>())
        textos << l->text();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        textos << b->text() << b->toolTip();
    for (const char* t : {"Procurar em:", "&Nome do arquivo:", "Arquivos do tipo:", "&Abrir", "Cancelar", "Voltar",
                          "Pasta superior", "Criar nova pasta"})
        EXPECT_TRUE(textos.contains(t)) << t << " in " << textos.join(", ").toStdString();
    for (const char* t : {"Look in:", "File &name:", "&Open", "Cancel", "Back", "Parent Directory", "Folder"})
        EXPECT_FALSE(textos.contains(t)) << t;
    // With ZELMORA_SCREENSHOT_DIR set, the dialog is kept as a picture to be looked at.
    if (const QString fotos = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR"); !fotos.isEmpty()) {
        QDir().mkpath(fotos);
        d.resize(900, 500);
        QApplication::processEvents();
        d.grab().save(QDir(fotos).filePath("dialogo_arquivos.png"));
    }
    d.hide();
}
